/*
 * Reads a record's board size and lists the position keys of its main line, feeding one
 * PositionKeyCalculator move by move down the first variation.
 */
#include "board/MainLineKeys.h"

#include "base/Numbers.h"
#include "board/BoardPoint.h"
#include "board/PositionKeyCalculator.h"
#include "record/TagTable.h"

#include <string_view>

namespace {

std::string moveText(const MoveNode& move)
{
    const char* colour = move.color == 0 ? "B" : move.color == 1 ? "W" : "?";
    return std::string(colour) + "[" + sgfPointText({move.x, move.y}) + "]";
}

} // namespace

int boardSizeOfRecord(const BranchNode* root)
{
    const std::vector<std::string> values = readTagValues(root, "SZ");
    if (values.empty())
        return 19;
    std::string_view text = values.front();
    std::size_t colon = text.find(':');
    // Without a colon, substr(0, npos) is the whole text. With a colon, both sides must parse to
    // the same number: "13:13" gives 13, while "13:9", "0" and an unparsable value give 19.
    std::optional<std::int64_t> size = parseInt(text.substr(0, colon));
    if (colon != std::string_view::npos && parseInt(text.substr(colon + 1)) != size)
        return 19;
    if (!size || *size < 1 || *size > kMaxBoardSize)
        return 19;
    return static_cast<int>(*size);
}

std::vector<MainLineKey> mainLineKeys(const BranchNode* root, int boardSize)
{
    std::vector<MainLineKey> keys;
    const PositionKeyTable* table = PositionKeyTable::forSize(boardSize);
    if (!root || !table)
        return keys;
    // The stone lists grow along the line, so each key costs one pass over
    // the lists instead of a walk back to the root.
    PositionKeyCalculator calculator(*table);
    // The root has no stones and no last move, so its key is 0 whenever a table exists.
    keys.push_back({0, "root", calculator.finalKey(0, false)});
    for (const BaseNode* n = root->down; n; n = n->down) {
        if (!n->isMove())
            continue;
        const auto& move = *static_cast<const MoveNode*>(n);
        if (!move.hasStone)
            continue;
        // A pass is not added to the lists, since addStone ignores points off the board, but it
        // still gets a key that includes the pass key of its colour.
        calculator.addStone({move.x, move.y}, move.color);
        keys.push_back({move.moveNumber, moveText(move), calculator.finalKey(move.color, move.isPass())});
    }
    return keys;
}

std::string formatMainLineKey(const MainLineKey& entry)
{
    return formatInt(entry.moveNumber) + " " + entry.moveText + " "
        + (entry.key ? formatUnsigned(*entry.key) : std::string("none"));
}
