#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The games of a record file. A file may hold several game trees one after
// the other, "(;...)(;...)" (a collection: problem sets, game archives).
// Each game is the stretch of the text from its "(" to the next game's "(",
// properties after its last ")" included, so that one game can be replaced
// while every other byte of the file stays as it is. Text before the first
// game (a byte-order mark, white space) belongs to no game.
class RecordCollection {
public:
    explicit RecordCollection(std::string text);
    // With the starts findGameStarts gave for the same text, found earlier
    // (on another thread, say).
    RecordCollection(std::string text, std::vector<std::size_t> starts);

    // Where the games of text start: every "(" outside all parentheses and
    // values; one start (0) when there is none.
    static std::vector<std::size_t> findGameStarts(std::string_view text);

    // At least 1: a text without any "(" is one game (which the reader may
    // then refuse).
    std::size_t size() const { return starts_.size(); }
    std::string_view game(std::size_t index) const;
    const std::string& text() const { return text_; }

    // The whole text with game index replaced by written. The white space
    // that ended the old game's stretch (the line break before the next
    // game) stays.
    std::string withGame(std::size_t index, std::string_view written) const;

private:
    std::size_t end(std::size_t index) const
    {
        return index + 1 < starts_.size() ? starts_[index + 1] : text_.size();
    }

    std::string text_;
    std::vector<std::size_t> starts_;
};
