#include "record/GoSgfSerializer.h"

#include "base/SgfEscape.h"

void GoSgfSerializer::writeMove(std::string& text, const MoveNode* move) const
{
    text.clear();
    if (!move->hasStone)
        return;
    text += move->color == 0 ? "B[" : move->color == 1 ? "W[" : "?[";
    if (!move->isPass()) {
        // Points beyond "Z" have no letter of their own in this dialect; they
        // are escaped like any value so the file stays well formed.
        const char point[2] = {static_cast<char>('A' + move->x), static_cast<char>('A' + move->y)};
        appendEscapedSgfValue(text, std::string_view(point, 2), CodePage::Utf8);
    }
    text += ']';
}
