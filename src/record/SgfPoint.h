#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Point values of SGF properties (B[pd], AB[aa], LB[cc:text]): two letters,
// column then row. "a"-"z" are 0-25. "A"-"Z" are 26-51 on boards larger
// than 26, as FF[4] has it; on smaller boards they are 0-25, as older files
// (this editor's among them) write them.

struct SgfPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const SgfPoint&, const SgfPoint&) = default;
};

// Letters of one case: "a"-"z", and "A"-"Z" above them on large boards.
inline constexpr int kSgfLettersPerCase = 26;

// The value of one coordinate letter, or -1 for a byte that is no letter.
// Inline: the reader asks it for both letters of every move.
inline int sgfCoordinate(char letter, int boardSize)
{
    if (letter >= 'a' && letter <= 'z')
        return letter - 'a';
    if (letter >= 'A' && letter <= 'Z')
        return letter - 'A' + (boardSize > kSgfLettersPerCase ? kSgfLettersPerCase : 0);
    return -1;
}

// Exactly two letters; nothing for any other text.
std::optional<SgfPoint> parseSgfPoint(std::string_view text, int boardSize);

// One value of a point list (AB, AW, AE, MA, TR, CR, SQ, ...): a point, or
// two points joined by ':' naming the corners of a rectangle (FF[4]'s
// compressed point lists), which stands for every point in it, column by
// column. Empty for any other text.
std::vector<SgfPoint> parseSgfPointList(std::string_view text, int boardSize);

// The letters a file gets for a point (lower case up to 25, FF[4] upper case
// for 26-51); empty for a point that letters cannot name.
std::string sgfPointLetters(int x, int y);
// The same two letters written to out without a string, for writers that
// name millions of points; false, with out untouched, where that is empty.
bool writeSgfPointLetters(int x, int y, char* out);
