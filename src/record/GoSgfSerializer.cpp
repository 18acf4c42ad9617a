#include "record/GoSgfSerializer.h"

#include "base/SgfEscape.h"
#include "record/SgfPoint.h"

void GoSgfSerializer::writeMove(std::string& text, const MoveNode* move) const
{
    text.clear();
    if (!move->hasStone)
        return;
    text += move->color == 0 ? "B[" : move->color == 1 ? "W[" : "?[";
    if (!move->isPass()) {
        std::string letters;
        if (letters_ == PointLetters::Engine && move->x >= 0 && move->y >= 0 && move->x < 26 && move->y < 26)
            letters = {static_cast<char>('A' + move->x), static_cast<char>('A' + move->y)};
        else
            letters = sgfPointLetters(move->x, move->y);
        if (letters.empty()) {
            // A point no letters can name: written escaped so the file stays
            // well formed; it reads back as a move that is no point, kept as
            // a tag.
            const char raw[2] = {static_cast<char>('a' + move->x), static_cast<char>('a' + move->y)};
            appendEscapedSgfValue(text, std::string_view(raw, 2), CodePage::Utf8);
        } else {
            text += letters;
        }
    }
    text += ']';
}
