#include "record/GoSgfParser.h"

#include "record/SgfPoint.h"

GoSgfParser::GoSgfParser()
{
    addGameType("1");
    for (const char* id : {"AB", "AW", "AE", "PL"})
        addHandler(id, static_cast<Handler>(&GoSgfParser::onSetup), true);
    for (const char* id : {"SQ", "SL", "DD", "TB", "TW", "VW", "LB", "AR", "LN"})
        addHandler(id, static_cast<Handler>(&GoSgfParser::onMarkup), true);
    for (const char* id : {"AB", "AW", "AE", "MA", "TR", "CR", "SQ", "SL", "DD", "TB", "TW", "VW"})
        addPointList(id);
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

void GoSgfParser::onSetup(const std::string& id, const std::string& value, BaseNode*)
{
    if (id == "PL")
        storeTag(id, value);
    else
        storePointList(id, value, true);
}

void GoSgfParser::onMarkup(const std::string& id, const std::string& value, BaseNode*)
{
    if (id == "LB")
        storeComposedPoints(id, value, false);
    else if (id == "AR" || id == "LN")
        storeComposedPoints(id, value, true);
    else
        storePointList(id, value, false);
}

void GoSgfParser::onMove(const std::string& id, const std::string& value, BaseNode* node)
{
    if (moveCannotBeTaken(node)) {
        refuseMoveOutsideNode(id, value);
        return;
    }
    auto* move = static_cast<MoveNode*>(node);
    if (move->hasStone) {
        // One move per node: a second value or a second move property keeps
        // the first move and stays with the node as a tag.
        warn("Move '" + id + "[" + value + "]' after the node's move was kept as a tag.");
        storeNodeTag(id, value);
        return;
    }
    const bool passLetters
        = value.size() == 2 && (value[0] == 't' || value[0] == 'T') && (value[1] == 't' || value[1] == 'T');
    if (value.empty() || (passLetters && boardSize() <= 19)) {
        move->color = id[0] == 'B' ? 0 : 1;
        move->x = move->y = -1;
        move->hasStone = true;
        return;
    }
    // A value that is no point leaves the node without a stone; it stays as
    // a tag, so saving writes it back unchanged.
    if (value.size() != 2) {
        fail(MalformedError, "length of stone should be 2.");
        storeNodeTag(id, value);
        return;
    }
    // The two letters one by one, as parseSgfPoint reads them: the
    // optional it returns passes through memory in a way that stalled the
    // processor on every move of a large read.
    const int x = sgfCoordinate(value[0], boardSize());
    const int y = sgfCoordinate(value[1], boardSize());
    if (x < 0 || y < 0) {
        fail(MalformedError, "Incorrect stone" + value + ".");
        storeNodeTag(id, value);
        return;
    }
    move->color = id[0] == 'B' ? 0 : 1;
    move->x = static_cast<std::int8_t>(x);
    move->y = static_cast<std::int8_t>(y);
    move->hasStone = true;
    if (x >= boardSize() || y >= boardSize())
        warn("Move '" + id + "[" + value + "]' is outside the board.");
}

std::size_t GoSgfParser::takePlainMove(std::string_view text, BaseNode* node)
{
    // "B[xy]" or "W[xy]" on the board, and after it a byte that starts no
    // further value of the property: onMove would take it without a warning.
    constexpr std::size_t kLength = 5;
    if (text.size() <= kLength || (text[0] != 'B' && text[0] != 'W') || text[1] != '[' || text[4] != ']')
        return 0;
    const char after = text[kLength];
    if (after != ';' && after != '(' && after != ')' && !(after >= 'A' && after <= 'Z'))
        return 0;
    const int x = sgfCoordinate(text[2], boardSize());
    const int y = sgfCoordinate(text[3], boardSize());
    // Outside the board (also "tt", a pass on the smaller boards) is left to
    // onMove with its checks and warnings.
    if (x < 0 || y < 0 || x >= boardSize() || y >= boardSize())
        return 0;
    if (moveCannotBeTaken(node) || static_cast<MoveNode*>(node)->hasStone)
        return 0;
    auto* move = static_cast<MoveNode*>(node);
    move->color = text[0] == 'B' ? 0 : 1;
    move->x = static_cast<std::int8_t>(x);
    move->y = static_cast<std::int8_t>(y);
    move->hasStone = true;
    return kLength;
}
