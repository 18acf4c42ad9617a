#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The warnings of a read. A large record can warn once per node with a
// handful of different messages: each message is stored once, beside the
// order of its uses, and the text of the whole log is put together only
// when asked for.
class ReadLog {
public:
    // Adds a message; the number it returns adds the same message again
    // without looking it up (addAgain) until the log is cleared.
    std::uint32_t add(std::string_view message);
    void addAgain(std::uint32_t number)
    {
        uses_.push_back(number);
        textCurrent_ = false;
    }
    // The number of messages added; truncate(n) forgets those after the first n.
    std::size_t size() const { return uses_.size(); }
    void truncate(std::size_t count);
    void clear();
    // Makes room for count messages in all, so that adding them copies
    // nothing.
    void reserve(std::size_t count) { uses_.reserve(count); }

    // Every message followed by "\n", in the order added.
    const std::string& text() const;
    // The different messages in the order of their first use, each with
    // its number of uses.
    std::vector<std::pair<std::string_view, std::size_t>> distinct() const;

private:
    // The messages by number; a deque keeps the views of messages_ valid.
    std::deque<std::string> messages_;
    std::unordered_map<std::string_view, std::uint32_t> numbers_;
    std::vector<std::uint32_t> uses_;
    mutable std::string text_;
    mutable bool textCurrent_ = true;
};
