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
    // The same for a property read straight from the record's text, which
    // outlives the tags: id and value view it, and the value is plain (no
    // byte that escaping changes). Tags added this way one right after the
    // other in the text, in the order of their identifiers, are kept as
    // that text, which is also their rendered text: most tags of a large
    // record cost no copy until then.
    void addFromText(std::string_view id, std::string_view value);
    bool contains(std::string_view id, std::string_view value) const;
    bool empty() const { return count_ == 0 && asRead_.empty(); }
    void clear()
    {
        count_ = 0;
        asRead_ = {};
    }

    // Calls visit(id, value) for every tag: identifiers in byte order, the
    // values of one identifier in the order added (the order of a TagTable).
    template <typename Visit> void forEachSorted(Visit visit) const
    {
        if (!asRead_.empty()) {
            forEachAsRead(visit);
            return;
        }
        sortOrder();
        for (std::uint32_t index : order_)
            visit(std::string_view(tags_[index].id), std::string_view(tags_[index].value));
    }
    // id[value][value]... for each identifier, values escaped for the code
    // page: the text TagTable::appendRendered makes of the same tags.
    void appendRendered(std::string& out, CodePage codePage) const;
    // The same text when the tags are still the text they were read from
    // (addFromText), without a copy; empty otherwise.
    std::string_view renderedAsRead() const { return asRead_; }

private:
    void sortOrder() const;
    void push(std::string_view id, std::string_view value);
    // Calls visit(id, value) for each tag of asRead_, in their order.
    template <typename Visit> void forEachAsRead(Visit visit) const
    {
        // Identifiers are letters and plain values hold no "]".
        std::size_t start = 0;
        while (start < asRead_.size()) {
            const std::size_t open = asRead_.find('[', start);
            const std::size_t close = asRead_.find(']', open + 1);
            visit(asRead_.substr(start, open - start), asRead_.substr(open + 1, close - open - 1));
            start = close + 1;
        }
    }

    struct Tag {
        std::string id;
        std::string value;
    };
    // The first count_ entries are the tags; the rest wait to be reused.
    std::vector<Tag> tags_;
    std::size_t count_ = 0;
    mutable std::vector<std::uint32_t> order_;
    // While every tag came from addFromText as one run of the record's text
    // in the order of their identifiers, that text ("N[1]V[2]"), and the
    // identifier of its last tag; the list above is empty then.
    std::string_view asRead_;
    std::string_view lastIdAsRead_;
};
