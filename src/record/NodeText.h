#pragma once

#include "record/NodePool.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

// The text fields of a node (comment, tag text). Most nodes of a large tree
// have neither, so an empty text costs one pointer instead of a std::string.
// Bytes in the record's code page; behaves like a read-only string_view
// with assignment and appending.
class NodeText {
public:
    NodeText() = default;
    NodeText(std::string_view text) { assign(text); }
    NodeText(const NodeText& other) { assign(other.view()); }
    NodeText(NodeText&&) noexcept = default;
    NodeText& operator=(const NodeText& other)
    {
        if (this != &other)
            assign(other.view());
        return *this;
    }
    NodeText& operator=(NodeText&&) noexcept = default;
    NodeText& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }
    NodeText& operator=(const std::string& text) { return *this = std::string_view(text); }
    NodeText& operator=(const char* text) { return *this = std::string_view(text); }

    NodeText& operator+=(std::string_view text);
    // Appends text after a line feed, or assigns it when this text is empty:
    // how several comments of one node are joined.
    void appendLine(std::string_view text);

    bool empty() const { return !data_; }
    std::size_t size() const { return data_ ? header()->size : 0; }
    void clear() { data_.reset(); }
    std::string_view view() const
    {
        return data_ ? std::string_view(bytes(), header()->size) : std::string_view();
    }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

    friend bool operator==(const NodeText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const NodeText& a, const NodeText& b) { return a.view() == b.view(); }
    friend bool operator==(const NodeText& a, const char* b) { return a.view() == std::string_view(b); }
    friend std::string operator+(const std::string& a, const NodeText& b)
    {
        return a + std::string(b.view());
    }
    friend std::string operator+(const NodeText& a, const std::string& b)
    {
        return std::string(a.view()) + b;
    }

private:
    struct Header {
        std::size_t size;
    };
    // Texts come from the node pool's text blocks (NodePool::allocateText):
    // a large record has a comment or tags on a good share of its nodes,
    // and the allocator took several times longer for each of them.
    struct Release {
        void operator()(char* data) const noexcept
        {
            NodePool::releaseText(data, sizeof(Header) + reinterpret_cast<const Header*>(data)->size);
        }
    };
    void assign(std::string_view text);
    Header* header() const { return reinterpret_cast<Header*>(data_.get()); }
    char* bytes() const { return data_.get() + sizeof(Header); }

    std::unique_ptr<char, Release> data_;
};

inline void NodeText::assign(std::string_view text)
{
    if (text.empty()) {
        data_.reset();
        return;
    }
    std::unique_ptr<char, Release> fresh(
        static_cast<char*>(NodePool::allocateText(sizeof(Header) + text.size())));
    reinterpret_cast<Header*>(fresh.get())->size = text.size();
    std::memcpy(fresh.get() + sizeof(Header), text.data(), text.size());
    data_ = std::move(fresh);
}

inline void NodeText::appendLine(std::string_view text)
{
    if (empty()) {
        assign(text);
        return;
    }
    std::string joined;
    joined.reserve(size() + 1 + text.size());
    joined.append(view());
    joined += '\n';
    joined.append(text);
    assign(joined);
}

inline NodeText& NodeText::operator+=(std::string_view text)
{
    if (text.empty())
        return *this;
    std::string joined;
    joined.reserve(size() + text.size());
    joined.append(view());
    joined.append(text);
    assign(joined);
    return *this;
}
