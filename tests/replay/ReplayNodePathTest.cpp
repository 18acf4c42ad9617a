/*
 * Checks that replayNodePath names every move of a parsed game tree by a dot-separated string of
 * child indices, that nodeAtReplayPath turns each name back into the same node, and that the root
 * has the empty path; malformed or out-of-range paths yield nullptr.
 */
#include "replay/ReplayNodePath.h"

#include "record/GameTree.h"
#include "record/GoSgfParser.h"
#include "record/Node.h"

#include <gtest/gtest.h>
#include <map>

using namespace job_level;

namespace {

TEST(ReplayNodePathTest, EveryMoveHasAPathThatLeadsBackToIt)
{
    TreeRoot tree = createRoot();
    BranchNode* root = tree.get();
    GoSgfParser parser;
    ASSERT_TRUE(parser.parseSgf("(;GM[1]SZ[7](;B[aa];W[bb](;B[cc];W[dd])(;B[ee]))(;B[ff]))", root));
    std::map<std::string, std::string> pathOfMove;
    std::vector<BaseNode*> pending {root};
    while (!pending.empty()) {
        BaseNode* node = pending.back();
        pending.pop_back();
        // A down link that is a branch has all its right siblings queued; a plain node is queued
        // alone and ends the loop.
        for (BaseNode* next = node->down; next; next = next->isBranch() ? next->getRight() : nullptr) {
            pending.push_back(next);
            if (!next->isBranch())
                break;
        }
        if (!node->isMove())
            continue;
        auto* move = static_cast<MoveNode*>(node);
        std::string name
            = std::string(1, static_cast<char>('a' + move->x)) + static_cast<char>('a' + move->y);
        pathOfMove[name] = replayNodePath(node);
        EXPECT_EQ(nodeAtReplayPath(root, pathOfMove[name]), node) << name;
        EXPECT_EQ(topOfTree(node), root);
    }
    // Each move adds one index to its parent's path, 0 for the first variation: bb after aa is
    // "0.0", and ee, the second variation after bb, is "0.0.1".
    EXPECT_EQ(pathOfMove,
        (std::map<std::string, std::string> {
            {"aa", "0"}, {"bb", "0.0"}, {"cc", "0.0.0"}, {"dd", "0.0.0.0"}, {"ee", "0.0.1"}, {"ff", "1"}}));
    EXPECT_EQ(replayNodePath(root), "");
    EXPECT_EQ(nodeAtReplayPath(root, ""), root);
    for (const char* bad : {"2", "0.", ".0", "x", "0.0.0.0.0", "0..1", "-1", "0.0.2"})
        EXPECT_EQ(nodeAtReplayPath(root, bad), nullptr) << bad;
}

} // namespace
