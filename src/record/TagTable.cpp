/*
 * Parses a node's tag text into a table sorted by identifier, renders it back, and keeps one
 * process-wide cache of parsed tables keyed by node. Every node function goes through bindTags,
 * which remembers the last bound node so that repeated calls skip even the map lookup. commitTags
 * writes the bound table back and drops it, flushAllTags writes back every cached table, and
 * forgetTags drops one without writing. Rendering uses the cache's code page, so setTagCodePage
 * flushes before switching and each table is written in the code page it was parsed with.
 */
#include "record/TagTable.h"

#include "base/SgfEscape.h"
#include "record/SgfTokenizer.h"

#include <algorithm>
#include <unordered_map>

namespace {

bool isIdentifier(std::string_view id)
{
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// tables owns the parsed tables. boundTable points into an element of that unordered_map; such
// references survive inserts and rehashing, and become invalid only when that element is erased,
// which is why every erase path clears bound and boundTable first or together.
struct TagCache {
    std::unordered_map<const BaseNode*, TagTable> tables;
    BaseNode* bound = nullptr;
    TagTable* boundTable = nullptr;
    CodePage codePage = CodePage::Utf8;
};

TagCache& cache()
{
    static TagCache instance;
    return instance;
}

// Only a modified table replaces tagText, so a node whose tags were only read keeps its text
// exactly as it was, not re-sorted or re-escaped.
void writeBack(BaseNode* node, const TagTable& table)
{
    if (table.modified())
        node->tagText = table.render(cache().codePage);
}

} // namespace

TagTable TagTable::parse(std::string_view tagText, CodePage codePage)
{
    TagTable table;
    if (tagText.empty())
        return table;
    SgfTokenizer tokenizer(tagText, codePage);
    std::string id;
    // Each Identifier token becomes the current id and each Value is added under it. A value
    // before any identifier is stored under the empty id.
    for (;;) {
        SgfToken token = tokenizer.next();
        if (token == SgfToken::End)
            break;
        if (token == SgfToken::Identifier)
            id = tokenizer.tokenText();
        else if (token == SgfToken::Value)
            table.add(id, tokenizer.valueText());
    }
    // add sets modified_, so it is reset here: a freshly parsed table counts as unchanged.
    table.modified_ = false;
    return table;
}

int TagTable::find(std::string_view id) const
{
    // The binary search relies on entries_ staying sorted by std::string order. With entries AB,
    // B, C: "B" finds index 1; "BA" lands on C, mismatches, and gives -1.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
        [](const Entry& entry, std::string_view key) { return entry.id < key; });
    if (it == entries_.end() || it->id != id)
        return -1;
    return static_cast<int>(it - entries_.begin());
}

std::vector<std::string>* TagTable::values(std::string_view id)
{
    int index = find(id);
    if (index < 0)
        return nullptr;
    // Set even when the caller only reads the list, since the pointer allows changes.
    modified_ = true;
    return &entries_[static_cast<std::size_t>(index)].values;
}

const std::vector<std::string>* TagTable::peek(std::string_view id) const
{
    int index = find(id);
    return index < 0 ? nullptr : &entries_[static_cast<std::size_t>(index)].values;
}

bool TagTable::add(std::string_view id, std::string value)
{
    modified_ = true;
    // Readers add a node's properties mostly in order: past the last entry
    // is the common place, found without a search.
    if (entries_.empty() || entries_.back().id < id) {
        entries_.push_back(Entry {std::string(id), {}});
        entries_.back().values.push_back(std::move(value));
        return isIdentifier(id);
    }
    // Example: with entries A and C, adding B fails the fast path because C is not less than B.
    // lower_bound stops at C, and B is inserted before it, giving A, B, C.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
        [](const Entry& entry, std::string_view key) { return entry.id < key; });
    if (it != entries_.end() && it->id == id) {
        it->values.push_back(std::move(value));
        return true;
    }
    auto added = entries_.insert(it, Entry {std::string(id), {}});
    added->values.push_back(std::move(value));
    return isIdentifier(id);
}

void TagTable::remove(std::string_view id)
{
    int index = find(id);
    // A missing id leaves the table unmodified.
    if (index < 0)
        return;
    entries_.erase(entries_.begin() + index);
    modified_ = true;
}

void TagTable::clear()
{
    // Clearing an already empty table does not mark it modified.
    if (!entries_.empty())
        modified_ = true;
    entries_.clear();
}

void TagTable::appendRendered(std::string& out, CodePage codePage) const
{
    // Entries come out in sorted order, not in the order they were read.
    for (const Entry& entry : entries_) {
        out += entry.id;
        for (const std::string& value : entry.values) {
            out += '[';
            appendEscapedSgfValue(out, value, codePage);
            out += ']';
        }
    }
}

std::string TagTable::render(CodePage codePage) const
{
    std::string out;
    appendRendered(out, codePage);
    return out;
}

CodePage tagCodePage()
{
    return cache().codePage;
}

void setTagCodePage(CodePage codePage)
{
    // A no-op when the code page is unchanged, so the cache survives repeated sets.
    if (codePage != cache().codePage) {
        flushAllTags();
        cache().codePage = codePage;
    }
}

TagTable& bindTags(BaseNode* node)
{
    TagCache& c = cache();
    // Fast path: the node bound last is returned without a map lookup.
    if (c.bound == node && c.boundTable)
        return *c.boundTable;
    auto it = c.tables.find(node);
    if (it == c.tables.end())
        it = c.tables.emplace(node, TagTable::parse(node->tagText, c.codePage)).first;
    c.bound = node;
    // Stays valid until this element is erased by commitTags, flushAllTags or forgetTags.
    c.boundTable = &it->second;
    return it->second;
}

int findTag(BaseNode* node, std::string_view id)
{
    return bindTags(node).find(id);
}

bool hasTag(BaseNode* node, std::string_view id)
{
    return bindTags(node).has(id);
}

std::vector<std::string>* tagValues(BaseNode* node, std::string_view id)
{
    return bindTags(node).values(id);
}

std::vector<std::string> readTagValues(const BaseNode* node, std::string_view id)
{
    const TagCache& c = cache();
    auto it = c.tables.find(node);
    // A cached table wins because the node's tagText may be stale. Otherwise a temporary table is
    // parsed and discarded, leaving the cache unchanged. Values are returned by copy.
    if (it != c.tables.end()) {
        const auto* values = it->second.peek(id);
        return values ? *values : std::vector<std::string> {};
    }
    if (node->tagText.empty())
        return {};
    TagTable table = TagTable::parse(node->tagText, c.codePage);
    const auto* values = table.peek(id);
    return values ? *values : std::vector<std::string> {};
}

bool addTagValue(BaseNode* node, std::string_view id, std::string value)
{
    return bindTags(node).add(id, std::move(value));
}

void removeTag(BaseNode* node, std::string_view id)
{
    bindTags(node).remove(id);
}

void commitTags()
{
    TagCache& c = cache();
    // An unmodified bound table stays cached and bound.
    if (!c.bound || !c.boundTable || !c.boundTable->modified())
        return;
    writeBack(c.bound, *c.boundTable);
    c.tables.erase(c.bound);
    c.boundTable = nullptr;
    c.bound = nullptr;
}

void unbindTags(bool commit)
{
    if (commit)
        commitTags();
    // Without commit, the table stays in the cache and is written only by a later flush.
    cache().bound = nullptr;
    cache().boundTable = nullptr;
}

void flushAllTags()
{
    TagCache& c = cache();
    if (c.tables.empty()) {
        c.bound = nullptr;
        c.boundTable = nullptr;
        return;
    }
    for (auto& [node, table] : c.tables)
        writeBack(const_cast<BaseNode*>(node), table);
    // A fresh map, so that a cache that once held many nodes does not keep
    // its bucket array (clearing that would cost its full size every time).
    c.tables = {};
    c.bound = nullptr;
    c.boundTable = nullptr;
}

void forgetTags(const BaseNode* node)
{
    TagCache& c = cache();
    // Unbinds before erasing, so that boundTable never points at an erased element.
    if (c.bound == node) {
        c.bound = nullptr;
        c.boundTable = nullptr;
    }
    if (!c.tables.empty())
        c.tables.erase(node);
}

bool hasCachedTags(const BaseNode* node)
{
    const TagCache& c = cache();
    return !c.tables.empty() && c.tables.count(node) != 0;
}
