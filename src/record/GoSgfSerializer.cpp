#include "record/GoSgfSerializer.h"

#include "base/SgfEscape.h"
#include "record/SgfPoint.h"

void GoSgfSerializer::writeMove(std::string& text, const MoveNode* move) const
{
    text.clear();
    appendMoveProperty(text, move);
}

void GoSgfSerializer::appendMoveProperty(std::string& text, const MoveNode* move) const
{
    if (!move->hasStone)
        return;
    // The property is put together in place and appended once: the writer
    // calls this for every move of a tree, and appending its five bytes one
    // by one showed in profiles of large writes.
    char property[5] = {move->color == 0 ? 'B' : move->color == 1 ? 'W' : '?', '['};
    std::size_t length = 2;
    if (!move->isPass()) {
        if (letters_ == PointLetters::Engine && move->x >= 0 && move->y >= 0 && move->x < 26
            && move->y < 26) {
            property[length++] = static_cast<char>('A' + move->x);
            property[length++] = static_cast<char>('A' + move->y);
        } else if (writeSgfPointLetters(move->x, move->y, property + length)) {
            length += 2;
        } else {
            // A point no letters can name: written escaped so the file stays
            // well formed; it reads back as a move that is no point, kept as
            // a tag.
            text.append(property, length);
            const char raw[2] = {static_cast<char>('a' + move->x), static_cast<char>('a' + move->y)};
            appendEscapedSgfValue(text, std::string_view(raw, 2), CodePage::Utf8);
            text += ']';
            return;
        }
    }
    property[length++] = ']';
    text.append(property, length);
}
