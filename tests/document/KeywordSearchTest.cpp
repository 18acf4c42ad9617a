/*
 * Checks keyword matching and preorder walking against simple reference code. KeywordMatcher is
 * compared with naiveFind on random text, and Big5 cases check that matches begin and end only on
 * character boundaries. KeywordSearch is checked in each of its three modes, including the match
 * range it reports. preorderNext and preorderPrevious, walking from the root and from
 * preorderLast, must visit the same nodes as the recursive collectPreorder.
 */
#include "document/KeywordSearch.h"

#include "document/Preorder.h"
#include "record/GameTree.h"

#include <gtest/gtest.h>
#include <random>

namespace {

std::size_t naiveFind(const std::string& text, const std::string& pattern)
{
    // Only ASCII a–z are folded, by subtracting 32 ('a' 97 becomes 'A' 65); bytes at or above 0x80
    // compare unchanged.
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    auto it = std::search(text.begin(), text.end(), pattern.begin(), pattern.end(),
        [&](char a, char b) { return fold(a) == fold(b); });
    // Returns npos when the pattern does not occur, which includes a pattern longer than the text.
    return it == text.end() ? std::string::npos : static_cast<std::size_t>(it - text.begin());
}

void collectPreorder(BaseNode* node, std::vector<BaseNode*>& out)
{
    out.push_back(node);
    // Children are reached through down and then getRight. The loop stops after the first child
    // that is not a branch, so only branch nodes are followed by siblings.
    for (BaseNode* child = node->down; child; child = child->getRight()) {
        collectPreorder(child, out);
        if (!child->isBranch())
            break;
    }
}

} // namespace

TEST(KeywordMatcherTest, FailureTable)
{
    KeywordMatcher matcher("ABABAC", CodePage::Utf8, false);
    // Each entry is the length of the longest proper prefix that is also a suffix of the pattern
    // so far. A and AB give 0, ABA 1, ABAB 2, ABABA 3, and ABABAC 0.
    EXPECT_EQ(matcher.failureTable(), (std::vector<std::int32_t> {0, 0, 1, 2, 3, 0}));
}

TEST(KeywordMatcherTest, AgreesWithANaiveSearchOnRandomText)
{
    // The fixed seed makes all 2000 rounds repeat exactly. Texts of 0–29 characters against
    // patterns of 1–4 cover empty text and patterns longer than the text.
    std::mt19937 random(7);
    const std::string alphabet = "abAB c";
    auto randomText = [&](std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        return text;
    };
    for (int round = 0; round < 2000; ++round) {
        const std::string pattern = randomText(1 + random() % 4);
        const std::string text = randomText(random() % 30);
        KeywordMatcher matcher(pattern, CodePage::Utf8, true);
        ASSERT_EQ(matcher.find(text), naiveFind(text, pattern)) << pattern << " in " << text;
    }
}

TEST(KeywordMatcherTest, MatchesStartAndEndOnCharacterBoundaries)
{
    // Big5: 許 is B3 5C ("\" as second byte), 之 is A4 61 ("a" as second byte).
    const std::string xu = "\xB3\x5C";
    const std::string zhi = "\xA4\x61";
    struct Case {
        std::string pattern;
        std::string text;
        bool fold;
        std::size_t expected;
    };
    // In 許+"x\\" the byte 5C at index 1 is the second half of 許, so the first real backslash is at
    // index 3.
    const Case cases[] = {
        {"\\", xu + "x\\", false, 3}, // not the second byte of 許
        {"\\x", xu + "x", false, std::string::npos},
        {"a", zhi + "b", true, std::string::npos},
        {"A", zhi + "a", true, 2},
        {"\xA4\x41", zhi, true, std::string::npos}, // folding never touches a second byte
        {"\xB3", xu, false, std::string::npos}, // half a character
        {xu, "a" + xu, false, 1},
        {"KO", "ko " + xu + "KO", true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeywordMatcher(c.pattern, CodePage::Big5, c.fold).find(c.text), c.expected) << c.pattern;
    // UTF-8 has no such pairs: the same bytes are two characters there.
    EXPECT_EQ(KeywordMatcher("\\", CodePage::Utf8, false).find(xu), 1u);
}

TEST(KeywordSearchTest, ModesAndMatchPositions)
{
    KeywordSearch search;
    struct Case {
        std::int32_t mode;
        const char* comment;
        bool matches;
        std::int32_t start;
        std::int32_t end;
    };
    // The keyword text splits on whitespace into "ko" and "fight". Whole-text mode looks for "ko
    // fight" case-insensitively, so "a Ko Fight" matches from 2 up to the exclusive end 10.
    const Case cases[] = {
        {KeywordSearch::kWholeText, "Fight for the KO", false, 0, 0},
        {KeywordSearch::kWholeText, "a Ko Fight", true, 2, 10},
        {KeywordSearch::kAllKeywords, "Fight for the KO", true, 0, 5}, // the last keyword's occurrence
        {KeywordSearch::kAllKeywords, "Fight on", false, 0, 0},
        {KeywordSearch::kAnyKeyword, "Fight for the KO", true, 14, 16}, // the first keyword that occurs
        {KeywordSearch::kAnyKeyword, "a fight", true, 2, 7},
        {KeywordSearch::kAnyKeyword, "", false, 0, 0},
    };
    for (const Case& c : cases) {
        search.setSearchMode(c.mode);
        ASSERT_TRUE(search.prepare("  ko fight\t\r\n", CodePage::Utf8));
        EXPECT_EQ(search.matches(c.comment), c.matches) << c.mode << " " << c.comment;
        if (c.matches) {
            EXPECT_EQ(search.matchStart(), c.start) << c.comment;
            EXPECT_EQ(search.matchEnd(), c.end) << c.comment;
        }
    }
    search.setSearchMode(KeywordSearch::kAnyKeyword);
    EXPECT_TRUE(search.prepare("x\tko", CodePage::Utf8));
    EXPECT_EQ(search.keywords().size(), 2u);
    // Text made only of whitespace leaves no keywords, so prepare reports false.
    EXPECT_FALSE(search.prepare(" \t ", CodePage::Utf8));
    // Toggling the mode already selected falls back to whole text, while toggling a different mode
    // selects it.
    search.toggleSearchMode(KeywordSearch::kAnyKeyword);
    EXPECT_EQ(search.searchMode(), KeywordSearch::kWholeText);
    search.toggleSearchMode(KeywordSearch::kAllKeywords);
    EXPECT_EQ(search.searchMode(), KeywordSearch::kAllKeywords);
}

TEST(PreorderTest, WalksBothWaysLikeARecursivePreorder)
{
    std::mt19937 random(3);
    const TreeRoot tree = createRoot();
    BranchNode* root = tree.get();
    std::vector<BaseNode*> nodes {root};
    // Each move is appended to a randomly chosen existing node, giving a 401-node tree with uneven
    // branching.
    for (int i = 0; i < 400; ++i) {
        BaseNode* parent = nodes[random() % nodes.size()];
        auto* move = new MoveNode;
        appendChild(parent, move);
        nodes.push_back(move);
    }
    std::vector<BaseNode*> expected;
    collectPreorder(root, expected);
    std::vector<BaseNode*> forward;
    for (BaseNode* n = root; n; n = preorderNext(n))
        forward.push_back(n);
    EXPECT_EQ(forward, expected);
    std::vector<BaseNode*> backward;
    for (BaseNode* n = preorderLast(root); n; n = preorderPrevious(n))
        backward.insert(backward.begin(), n);
    EXPECT_EQ(backward, expected);
}
