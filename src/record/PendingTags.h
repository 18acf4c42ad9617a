#pragma once

#include "base/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The properties the reader keeps as tags of the node being read, until
// they become its tag text. One list serves every node of a read: clearing
// keeps the strings' memory, so a node's tags cost no allocation once the
// list has grown to them.
class PendingTags {
public:
    void add(std::string_view id, std::string_view value);
    bool contains(std::string_view id, std::string_view value) const;
    bool empty() const { return count_ == 0; }
    void clear() { count_ = 0; }

    // Calls visit(id, value) for every tag: identifiers in byte order, the
    // values of one identifier in the order added (the order of a TagTable).
    template <typename Visit> void forEachSorted(Visit visit) const
    {
        sortOrder();
        for (std::uint32_t index : order_)
            visit(std::string_view(tags_[index].id), std::string_view(tags_[index].value));
    }
    // id[value][value]... for each identifier, values escaped for the code
    // page: the text TagTable::appendRendered makes of the same tags.
    void appendRendered(std::string& out, CodePage codePage) const;

private:
    void sortOrder() const;

    struct Tag {
        std::string id;
        std::string value;
    };
    // The first count_ entries are the tags; the rest wait to be reused.
    std::vector<Tag> tags_;
    std::size_t count_ = 0;
    mutable std::vector<std::uint32_t> order_;
};
