#pragma once

#include <optional>
#include <string_view>

// Which number a stone shows. K, the first numbered move, comes from the
// numbering box: moves from K on are numbered, either with their own move
// number or, when renumbering, counted from 1 at move K. K = 0 shows none.
class MoveNumbering {
public:
    // K from the box text: the integer at its start after blanks; an empty
    // text, a text without a number or a value below 1 gives 0.
    static int firstNumberedMove(std::string_view boxText);

    MoveNumbering(int firstNumbered, bool renumber)
        : first_(firstNumbered)
        , renumber_(renumber)
    {
    }

    // The number drawn on the stone of move moveNumber, or nothing.
    std::optional<int> shownNumber(int moveNumber) const;

private:
    int first_;
    bool renumber_;
};
