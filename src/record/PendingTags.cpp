#include "record/PendingTags.h"

#include "base/SgfEscape.h"

namespace {

// a < b in byte order, for identifiers of a letter or two: a library
// compare of strings of unknown length is a call each time.
bool identifierBefore(std::string_view a, std::string_view b)
{
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i)
        if (a[i] != b[i])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    return a.size() < b.size();
}

} // namespace

void PendingTags::addFromText(std::string_view id, std::string_view value)
{
    if (count_ == 0 && asRead_.empty()) {
        asRead_ = std::string_view(
            id.data(), static_cast<std::size_t>(value.data() + value.size() + 1 - id.data()));
        lastIdAsRead_ = id;
        return;
    }
    if (count_ == 0 && id.data() == asRead_.data() + asRead_.size() && identifierBefore(lastIdAsRead_, id)) {
        asRead_ = std::string_view(
            asRead_.data(), static_cast<std::size_t>(value.data() + value.size() + 1 - asRead_.data()));
        lastIdAsRead_ = id;
        return;
    }
    add(id, value);
}

void PendingTags::add(std::string_view id, std::string_view value)
{
    if (!asRead_.empty()) {
        forEachAsRead(
            [this](std::string_view readId, std::string_view readValue) { push(readId, readValue); });
        asRead_ = {};
    }
    push(id, value);
}

void PendingTags::push(std::string_view id, std::string_view value)
{
    if (count_ == tags_.size())
        tags_.emplace_back();
    Tag& tag = tags_[count_++];
    tag.id.assign(id);
    tag.value.assign(value);
}

bool PendingTags::contains(std::string_view id, std::string_view value) const
{
    bool found = false;
    forEachAsRead([&](std::string_view readId, std::string_view readValue) {
        found = found || (readId == id && readValue == value);
    });
    if (found)
        return true;
    for (std::size_t i = 0; i < count_; ++i)
        if (tags_[i].id == id && tags_[i].value == value)
            return true;
    return false;
}

void PendingTags::sortOrder() const
{
    // A node has a few tags, mostly added in order already: an insertion
    // sort, which keeps the values of one identifier in their order and
    // needs no memory of its own.
    order_.resize(count_);
    for (std::size_t i = 0; i < count_; ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        std::size_t place = i;
        while (place > 0 && tags_[index].id < tags_[order_[place - 1]].id) {
            order_[place] = order_[place - 1];
            --place;
        }
        order_[place] = index;
    }
}

namespace {

// A value that escaping leaves as it is: no "\\" or "]", and no byte that a
// double-byte code page reads as the first of a pair. Most tag values are
// short numbers and names; they skip the escaping pass.
bool escapesToItself(std::string_view value, bool doubleByte)
{
    for (const char c : value)
        if (c == '\\' || c == ']' || (doubleByte && static_cast<unsigned char>(c) >= 0x80))
            return false;
    return true;
}

} // namespace

void PendingTags::appendRendered(std::string& out, CodePage codePage) const
{
    if (!asRead_.empty()) {
        out += asRead_;
        return;
    }
    std::size_t length = 0;
    for (std::size_t i = 0; i < count_; ++i)
        length += tags_[i].id.size() + tags_[i].value.size() + 2;
    out.reserve(out.size() + length);
    const bool doubleByte = hasDoubleByteRule(codePage);
    bool first = true;
    std::string_view previous;
    forEachSorted([&](std::string_view id, std::string_view value) {
        if (first || id != previous) {
            out += id;
            previous = id;
            first = false;
        }
        out += '[';
        if (escapesToItself(value, doubleByte))
            out += value;
        else
            appendEscapedSgfValue(out, value, codePage);
        out += ']';
    });
}
