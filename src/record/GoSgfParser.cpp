#include "record/GoSgfParser.h"

#include "record/MarkTags.h"

namespace {

constexpr const char* kMarkupColour = "0x0080c0";

// Column or row of a move letter: "a"-"z" and "A"-"Z" both give 0-25.
int coordinate(char c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    return -1;
}

} // namespace

std::string markupLetter(const std::string& id, CodePage codePage)
{
    // Full-width X (MA), V (TR) and O (CR).
    const int index = id == "MA" ? 0 : id == "TR" ? 1 : 2;
    switch (codePage) {
    case CodePage::Big5:
        return std::string(index == 0 ? "\xA2\xE6" : index == 1 ? "\xA2\xE4" : "\xA2\xDD");
    case CodePage::Gbk:
    case CodePage::EucKr:
        return std::string(index == 0 ? "\xA3\xD8" : index == 1 ? "\xA3\xD6" : "\xA3\xCF");
    case CodePage::ShiftJis:
        return std::string(index == 0 ? "\x82\x77" : index == 1 ? "\x82\x75" : "\x82\x6E");
    case CodePage::Utf8:
        break;
    }
    return std::string(index == 0 ? "\xEF\xBC\xB8" : index == 1 ? "\xEF\xBC\xB6" : "\xEF\xBC\xAF");
}

GoSgfParser::GoSgfParser()
{
    addGameType("1");
    addHandler("B", static_cast<Handler>(&GoSgfParser::onMove), true);
    addHandler("W", static_cast<Handler>(&GoSgfParser::onMove), true);
}

void GoSgfParser::onPlayerName(const std::string& id, const std::string& value, BaseNode* node)
{
    rootCheck(node);
    showStatus(id == "PB" ? 2 : 3, (id == "PB" ? "Black: " : "White: ") + value);
    storeTag(id, value);
}

void GoSgfParser::onResult(const std::string& id, const std::string& value, BaseNode* node)
{
    rootCheck(node);
    showStatus(4, "Game Result: " + value);
    storeTag(id, value);
}

void GoSgfParser::onMarkup(const std::string& id, const std::string& value, BaseNode* node)
{
    if (value.size() < 2)
        return;
    std::string point = value.substr(0, 2);
    for (char& c : point)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    addMark(node, "SYM", markupLetter(id, codePage()) + "," + kMarkupColour, point);
}

void GoSgfParser::onMove(const std::string& id, const std::string& value, BaseNode* node)
{
    if (!node->isMove()) {
        warn("Move '" + id + "[" + value + "]' outside a node of moves was ignored.");
        return;
    }
    auto* move = static_cast<MoveNode*>(node);
    move->color = id[0] == 'B' ? 0 : 1;
    const bool passLetters
        = value.size() == 2 && ((value[0] == 't' && value[1] == 't') || (value[0] == 'T' && value[1] == 'T'));
    if (value.empty() || (passLetters && boardSize() <= 19)) {
        move->x = move->y = -1;
        move->hasStone = true;
        return;
    }
    if (value.size() != 2) {
        fail(MalformedError, "length of stone should be 2.");
        keepInvalidMove(id, value, move);
        return;
    }
    const int x = coordinate(value[0]);
    const int y = coordinate(value[1]);
    if (x < 0 || y < 0) {
        fail(MalformedError, "Incorrect stone" + value + ".");
        keepInvalidMove(id, value, move);
        return;
    }
    move->x = x;
    move->y = y;
    move->hasStone = true;
    if (x >= boardSize() || y >= boardSize())
        warn("Move '" + id + "[" + value + "]' is outside the board.");
}

void GoSgfParser::keepInvalidMove(const std::string& id, const std::string& value, MoveNode* move)
{
    move->hasStone = false;
    storeNodeTag(id, value);
}
