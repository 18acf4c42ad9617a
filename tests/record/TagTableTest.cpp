/*
 * Tests TagTable, a node's properties kept as entries sorted by id, each with its values in order.
 * It covers parsing and rendering in several code pages and a cache layer that edits a node's
 * table away from its tagText. In that cache layer, hasTag, addTagValue and readTagValues work on
 * a cached table, and commitTags or flushAllTags write it back. The last test checks that
 * PendingTags, filled with the same adds, renders exactly like a TagTable.
 */
#include "record/TagTable.h"

#include "record/GameTree.h"
#include "record/PendingTags.h"

#include <gtest/gtest.h>

TEST(TagTableTest, KeepsEntriesSortedAndValuesInOrder)
{
    TagTable table = TagTable::parse("C[x]SZ[19]", CodePage::Utf8);
    // Parsing alone leaves the table unmodified.
    EXPECT_FALSE(table.modified());
    EXPECT_TRUE(table.add("AB", "aa"));
    // Adding a value that is already present still succeeds and appends it, so SZ ends with "19"
    // twice.
    EXPECT_TRUE(table.add("SZ", "19"));
    EXPECT_FALSE(table.add("Ab", "x"));
    EXPECT_FALSE(table.add("", "y"));
    EXPECT_EQ(table.entries().front().id, "");
    // find gives the entry's index in sorted order and -1 when the id is absent; values gives
    // nullptr when absent.
    EXPECT_EQ(table.find("AB"), 1);
    EXPECT_EQ(*table.peek("SZ"), (std::vector<std::string> {"19", "19"}));
    EXPECT_EQ(table.find("KM"), -1);
    EXPECT_EQ(table.values("KM"), nullptr);
    table.remove("");
    table.remove("Ab");
    // Entries render sorted by id, repeated values as brackets in a row. C, parsed from the text,
    // takes its place in that order.
    EXPECT_EQ(table.render(CodePage::Utf8), "AB[aa]C[x]SZ[19][19]");
}

TEST(TagTableTest, RenderedValuesReadBackUnchanged)
{
    const std::pair<std::string, CodePage> values[] = {
        {"a]b:c\\d", CodePage::Utf8},
        {"\xB3\x5C\xA1\x5D]", CodePage::Big5},
        {"\x81\x5C\x81\x5D", CodePage::Gbk},
        {"\xE4\xB8\xAD]\\", CodePage::Utf8},
        {"", CodePage::Utf8},
    };
    for (const auto& [value, codePage] : values) {
        TagTable table;
        table.add("XX", value);
        // Each value is rendered and parsed back in the same code page and must come back byte for
        // byte, including "]" and "\" bytes, multi-byte characters and the empty value.
        TagTable back = TagTable::parse(table.render(codePage), codePage);
        ASSERT_NE(back.peek("XX"), nullptr);
        EXPECT_EQ(back.peek("XX")->front(), value);
    }
}

TEST(TagTableTest, NodeTagsAreCachedUntilCommitted)
{
    const TreeRoot tree = createRoot();
    BranchNode* root = tree.get();
    root->tagText = "SZ[19]";
    EXPECT_TRUE(hasTag(root, "SZ"));
    EXPECT_TRUE(addTagValue(root, "KM", "6.5"));
    EXPECT_EQ(root->tagText, "SZ[19]"); // not yet written back
    EXPECT_EQ(readTagValues(root, "KM"), std::vector<std::string> {"6.5"});
    commitTags();
    EXPECT_EQ(root->tagText, "KM[6.5]SZ[19]");
    // After the commit the node no longer has a cached table.
    EXPECT_FALSE(hasCachedTags(root));

    auto* move = new MoveNode;
    appendChild(root, move);
    addTagValue(move, "LM", "1");
    // Binding root while move is cached must not drop move's table; flushAllTags then writes both.
    addTagValue(root, "GM", "1"); // binding another node keeps the first cached
    flushAllTags();
    EXPECT_EQ(move->tagText, "LM[1]");
    EXPECT_EQ(root->tagText, "GM[1]KM[6.5]SZ[19]");

    // A node deleted while its table is cached leaves nothing behind.
    addTagValue(move, "XX", "y");
    // move is deleted while its table, with XX added, is still cached. The flush afterwards must
    // not write to it.
    deleteNode(move, false);
    flushAllTags();
    EXPECT_EQ(root->down, nullptr);
}

TEST(TagTableTest, AReadersPendingTagsRenderAsATagTableOfTheSameTags)
{
    using Tags = std::vector<std::pair<std::string, std::string>>;
    const std::vector<Tags> cases {
        {},
        {{"N", "n1"}, {"V", "5"}},
        {{"V", "5"}, {"N", "n1"}, {"V", "6"}, {"AB", "aa"}, {"N", "n2"}},
        {{"C", "a]b\\c"}, {"C", ""}, {"AP", "x"}},
    };
    PendingTags pending;
    for (const Tags& tags : cases) {
        // The list is reused: what an earlier, longer node left must not show.
        pending.clear();
        TagTable table;
        for (const auto& [id, value] : tags) {
            pending.add(id, value);
            table.add(id, value);
        }
        std::string rendered;
        pending.appendRendered(rendered, CodePage::Utf8);
        EXPECT_EQ(rendered, table.render(CodePage::Utf8));
        // empty() and contains() must agree with the adds made since the last clear.
        EXPECT_EQ(pending.empty(), tags.empty());
        for (const auto& [id, value] : tags)
            EXPECT_TRUE(pending.contains(id, value)) << id << "[" << value << "]";
        EXPECT_FALSE(pending.contains("N", "n3"));
    }
}
