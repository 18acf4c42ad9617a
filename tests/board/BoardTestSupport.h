#pragma once

#include "board/GoBoard.h"
#include "record/GameTree.h"
#include "record/GoSgfParser.h"

#include <gtest/gtest.h>
#include <string>

// A tree owned by a test: built from SGF text or by playing moves.
class TestTree {
public:
    TestTree() = default;
    explicit TestTree(const std::string& sgf) { EXPECT_TRUE(GoSgfParser().parseSgf(sgf, root)) << sgf; }
    TestTree(const TestTree&) = delete;
    TestTree& operator=(const TestTree&) = delete;

    // The last node of the main line (first variation at every fork).
    BaseNode* mainLineEnd() const
    {
        BaseNode* n = root;
        while (n->down)
            n = n->down;
        return n;
    }

    TreeRoot owner = createRoot();
    BranchNode* root = owner.get();
};

// Appends a move below parent, numbered as the editor numbers a placed stone.
inline MoveNode* play(BaseNode* parent, int colour, int x, int y)
{
    auto* move = new MoveNode;
    move->color = colour;
    move->x = x;
    move->y = y;
    MoveNode* previous = parent->isMove() ? static_cast<MoveNode*>(parent) : nearestMoveAbove(parent);
    move->moveNumber = previous ? previous->moveNumber + 1 : 1;
    appendChild(parent, move);
    return move;
}

// The board proper, one line per row: "." empty, "X" black, "O" white,
// "x"/"o" a hint for a black/white move, "?" anything else.
inline std::string boardText(const GoBoard& board)
{
    std::string text;
    for (int y = 0; y < board.getHeight(); ++y) {
        for (int x = 0; x < board.getWidth(); ++x) {
            switch (board.state(x, y)) {
            case 0:
                text += '.';
                break;
            case 1:
                text += 'X';
                break;
            case 2:
                text += 'O';
                break;
            case 5:
                text += 'x';
                break;
            case 6:
                text += 'o';
                break;
            default:
                text += '?';
            }
        }
        text += '\n';
    }
    return text;
}
