#pragma once

#include "base/CodePage.h"
#include "record/Node.h"

#include <string>
#include <string_view>
#include <vector>

// The parsed tags of one node: entries (identifier, values) sorted by
// identifier in byte order, and a flag telling whether the table changed
// since it was parsed.
class TagTable {
public:
    struct Entry {
        std::string id;
        std::vector<std::string> values;
    };

    // Parses tag text with the SGF tokenizer: values are added under the
    // last identifier; other tokens are skipped; a value without its "]"
    // ends the parse.
    static TagTable parse(std::string_view tagText, CodePage codePage);

    // Index of the entry, or -1.
    int find(std::string_view id) const;
    bool has(std::string_view id) const { return find(id) >= 0; }
    // The values of an entry, or null. The non-const form marks the table
    // modified, since the caller may change the list.
    std::vector<std::string>* values(std::string_view id);
    const std::vector<std::string>* peek(std::string_view id) const;
    // Appends value under id (a new entry goes to its sorted place). The
    // value is stored in every case; returns false when id is not a valid
    // identifier (empty, or not only letters A-Z).
    bool add(std::string_view id, std::string value);
    void remove(std::string_view id);
    void clear();

    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

    // Every entry as id[value][value]..., values escaped for the code page.
    void appendRendered(std::string& out, CodePage codePage) const;
    std::string render(CodePage codePage) const;

private:
    std::vector<Entry> entries_;
    bool modified_ = false;
};

// The code page of the tag text of the tree being worked on. Tag text is in
// the record's code page; the reader sets it for the record it reads and the
// document for the record it shows.
CodePage tagCodePage();
void setTagCodePage(CodePage codePage);

// Tag operations on nodes. Each binds its node first: exactly one node at a
// time is bound, and parsed tables are cached per node until they are
// committed or flushed, so repeated access does not parse the text again.

// Makes node the bound node, parsing its tagText unless a table is cached.
// The reference stays valid until the cache is flushed or the node deleted.
TagTable& bindTags(BaseNode* node);
int findTag(BaseNode* node, std::string_view id);
bool hasTag(BaseNode* node, std::string_view id);
// The modifiable values, or null; handing them out marks the table modified.
std::vector<std::string>* tagValues(BaseNode* node, std::string_view id);
// Read-only access that neither marks the table modified nor caches a table
// for a node that has none cached: for searches over many nodes.
std::vector<std::string> readTagValues(const BaseNode* node, std::string_view id);
bool addTagValue(BaseNode* node, std::string_view id, std::string value);
void removeTag(BaseNode* node, std::string_view id);
// Writes the bound node's table back into its tagText when modified and drops
// it from the cache.
void commitTags();
void unbindTags(bool commit);
// Writes every cached table back into its node and empties the cache.
void flushAllTags();
// Whether a parsed table of the node is cached (its tagText may be stale).
bool hasCachedTags(const BaseNode* node);
// Drops a node's cached table without writing it back (the node is going away).
void forgetTags(const BaseNode* node);
