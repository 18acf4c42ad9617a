/*
 * Stores each distinct warning once in messages_, finds it again through numbers_ (keyed by views
 * into those stored strings) and records every use as a number in uses_. add looks up or inserts,
 * then appends through addAgain. text rebuilds the joined log only when a change has cleared
 * textCurrent_. distinct counts the uses of each message.
 */
#include "record/ReadLog.h"

std::uint32_t ReadLog::add(std::string_view message)
{
    auto found = numbers_.find(message);
    if (found == numbers_.end()) {
        messages_.emplace_back(message);
        // The key views the string stored in the deque, not the caller's message, so it stays
        // valid after the caller's buffer is gone.
        found = numbers_.emplace(messages_.back(), static_cast<std::uint32_t>(messages_.size() - 1)).first;
    }
    addAgain(found->second);
    return found->second;
}

void ReadLog::truncate(std::size_t count)
{
    if (count < uses_.size()) {
        // Only uses are dropped; messages_ and numbers_ stay, so numbers returned earlier still
        // work with addAgain. A count at or above size() changes nothing.
        uses_.resize(count);
        textCurrent_ = false;
    }
}

void ReadLog::clear()
{
    messages_.clear();
    numbers_.clear();
    uses_.clear();
    text_.clear();
    textCurrent_ = true;
}

const std::string& ReadLog::text() const
{
    if (textCurrent_)
        return text_;
    // Sizes the text first. Uses [0,1,0] of "a" and "bb" give 2+3+2 = 7 bytes, "a\nbb\na\n".
    std::size_t length = 0;
    for (std::uint32_t number : uses_)
        length += messages_[number].size() + 1;
    text_.clear();
    text_.reserve(length);
    for (std::uint32_t number : uses_) {
        text_ += messages_[number];
        text_ += '\n';
    }
    textCurrent_ = true;
    return text_;
}

std::vector<std::pair<std::string_view, std::size_t>> ReadLog::distinct() const
{
    // Position of each message in the result, + 1; 0 while not yet used.
    std::vector<std::size_t> place(messages_.size(), 0);
    std::vector<std::pair<std::string_view, std::size_t>> result;
    for (std::uint32_t number : uses_) {
        if (!place[number]) {
            result.emplace_back(messages_[number], 0);
            place[number] = result.size();
        }
        // place holds index + 1, so that 0 can mean "not yet in result".
        ++result[place[number] - 1].second;
    }
    return result;
}
