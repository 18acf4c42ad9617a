#include "board/TransformableBoard.h"

#include "BoardTestSupport.h"
#include "record/TagTable.h"
#include "support/TreeDump.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

struct Orientation {
    int rotation;
    bool mirrorX;
    bool mirrorY;
};

void orient(TransformableBoard& board, const Orientation& o)
{
    board.resetTransform();
    board.setRotation(o.rotation);
    if (o.mirrorX)
        board.toggleMirrorX();
    if (o.mirrorY)
        board.toggleMirrorY();
}

// The 8 symmetries of the square as the view's commands reach them.
std::vector<Orientation> allSymmetries()
{
    std::vector<Orientation> all;
    for (int rotation = 0; rotation < 4; ++rotation)
        for (bool mirror : {false, true})
            all.push_back({rotation, mirror, false});
    return all;
}

// Settings that undo o: a quarter turn is undone by the opposite turn; a
// view with a mirror is a reflection and undoes itself.
Orientation inverseOf(const Orientation& o)
{
    if (o.mirrorX || o.mirrorY)
        return o;
    return {(4 - o.rotation) % 4, false, false};
}

// Every point with a stone, as "x,y=state".
std::set<std::string> stones(const GoBoard& board)
{
    std::set<std::string> result;
    for (int x = 0; x < board.getWidth(); ++x)
        for (int y = 0; y < board.getHeight(); ++y)
            if (int s = board.stoneAt(x, y))
                result.insert(std::to_string(x) + "," + std::to_string(y) + "=" + std::to_string(s));
    return result;
}

} // namespace

TEST(TransformableBoardTest, MapsPointsAsTheViewShowsThem)
{
    struct Case {
        Orientation orientation;
        BoardPoint stored;
        BoardPoint shown;
    };
    const Case cases[] = {
        {{1, false, false}, {0, 0}, {0, 18}},
        {{1, false, false}, {3, 15}, {15, 15}},
        {{0, true, true}, {0, 0}, {18, 18}},
        {{2, false, false}, {9, 9}, {9, 9}},
        {{0, true, false}, {2, 5}, {16, 5}},
        {{0, false, true}, {2, 5}, {2, 13}},
        {{3, true, false}, {0, 0}, {0, 0}},
    };
    GoBoard board;
    for (const Case& c : cases) {
        orient(board, c.orientation);
        EXPECT_EQ(board.transformForward(c.stored), c.shown) << c.stored.x << "," << c.stored.y;
        EXPECT_EQ(board.transformInverse(c.shown), c.stored) << c.shown.x << "," << c.shown.y;
    }
}

TEST(TransformableBoardTest, EverySymmetryMapsTheBoardOntoItselfAndBack)
{
    for (int size : {7, 19, 35}) {
        GoBoard board(size);
        std::vector<Orientation> orientations = allSymmetries();
        orientations.push_back({1, true, true});
        for (const Orientation& o : orientations) {
            orient(board, o);
            board.setShift(o.rotation == 1 ? 2 : 0, o.mirrorY ? -1 : 0);
            std::set<std::pair<int, int>> images;
            for (int x = 0; x < size; ++x)
                for (int y = 0; y < size; ++y) {
                    BoardPoint shown = board.transformForward({x, y});
                    EXPECT_EQ(board.transformInverse(shown), (BoardPoint {x, y}));
                    images.insert({shown.x - board.shiftX(), shown.y - board.shiftY()});
                }
            EXPECT_EQ(images.size(), static_cast<std::size_t>(size * size));
            EXPECT_TRUE(images.count({0, 0}) && images.count({size - 1, size - 1}));
            EXPECT_EQ(board.transformForward(kPassPoint), kPassPoint);
            EXPECT_EQ(board.transformInverse(kPassPoint), kPassPoint);
        }
    }
}

TEST(TransformableBoardTest, TransformationCommandsAndTheirStates)
{
    GoBoard board;
    EXPECT_FALSE(board.isTransformed());
    EXPECT_FALSE(board.canApplyTransform(true));
    for (int i = 0; i < 4; ++i) {
        board.rotateForward();
        EXPECT_EQ(board.rotation(), (i + 1) % 4);
    }
    EXPECT_FALSE(board.isTransformed());
    board.rotateBackward();
    EXPECT_EQ(board.rotation(), 3);
    board.setRotation(-2);
    EXPECT_EQ(board.rotation(), 2);
    EXPECT_TRUE(board.isTransformed());
    EXPECT_TRUE(board.canApplyTransform(true));
    EXPECT_FALSE(board.canApplyTransform(false));
    board.resetTransform();
    board.toggleMirrorY();
    EXPECT_TRUE(board.mirrorY());
    EXPECT_TRUE(board.isTransformed());
    board.toggleMirrorY();
    board.setShift(0, 1);
    EXPECT_TRUE(board.isTransformed());
    board.resetTransform();
    EXPECT_FALSE(board.isTransformed());

    TestTree tree("(;SZ[19];B[aa])");
    EXPECT_FALSE(TransformableBoard::canTransformView(tree.root));
    EXPECT_FALSE(TransformableBoard::canTransformView(nullptr));
    EXPECT_TRUE(TransformableBoard::canTransformView(tree.mainLineEnd()));
}

TEST(TransformableBoardTest, ApplyingEachSymmetryAndItsInverseGivesBackTheTree)
{
    // A random game with variations, setup stones and marks.
    std::mt19937 random(7);
    TestTree tree;
    tree.root->tagText = "AB[ab][cd]AW[ee]BG[0x00ff00][IH]SYM[A,0x0000ff][AA,CB]";
    BaseNode* node = tree.root;
    std::vector<BaseNode*> forks;
    for (int i = 0; i < 40; ++i) {
        MoveNode* m = play(node, i % 2, static_cast<int>(random() % 9), static_cast<int>(random() % 9));
        if (i % 7 == 3)
            forks.push_back(m);
        node = m;
    }
    for (BaseNode* fork : forks)
        play(play(fork, 1 - static_cast<MoveNode*>(fork)->color, 4, 4), 0, -1, -1);
    addMark(node, "SYM", "B,0x102030", "EE");
    flushAllTags();
    const std::string original = dumpTree(tree.root);

    GoBoard board(9);
    for (const Orientation& o : allSymmetries()) {
        orient(board, o);
        board.setPosition(node);
        // What the view shows under the transformation...
        std::set<std::string> shown;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (int s = board.stoneAt(x, y)) {
                    BoardPoint p = board.transformForward({x, y});
                    shown.insert(std::to_string(p.x) + "," + std::to_string(p.y) + "=" + std::to_string(s));
                }
        board.applyTransformToTree(tree.root);
        EXPECT_FALSE(board.isTransformed());
        // ... is what the rewritten tree holds.
        board.setPosition(node);
        EXPECT_EQ(stones(board), shown);
        EXPECT_EQ(checkTreeLinks(tree.root), "");

        orient(board, inverseOf(o));
        board.applyTransformToTree(tree.root);
        flushAllTags();
        EXPECT_EQ(dumpTree(tree.root), original) << o.rotation << o.mirrorX;
    }
}

TEST(TransformableBoardTest, ApplyingRewritesSetupStonesAndMarks)
{
    // Points that cannot be read, or that are off the board to begin with,
    // are kept as they are.
    TestTree tree;
    tree.root->tagText = "AB[aa][Ab][zz][x]AW[ee]BG[0x00ff00][EA]SYM[A,0x0000ff][AA,CB,,ZZ]SZ[5]";
    MoveNode* move = play(tree.root, 0, 0, 1);
    move->tagText = "AB[ba]AE[aa:ab]";
    GoBoard board(5);
    // One quarter turn maps (x, y) to (y, 4 - x).
    board.setRotation(1);
    board.applyTransformToTree(tree.root);
    flushAllTags();
    EXPECT_EQ(readTagValues(tree.root, "AB"), (std::vector<std::string> {"ae", "be", "zz", "x"}));
    EXPECT_EQ(readTagValues(tree.root, "AW"), (std::vector<std::string> {"ea"}));
    EXPECT_EQ(readTagValues(tree.root, "SYM"), (std::vector<std::string> {"A,0x0000ff", "AE,BC,,ZZ"}));
    EXPECT_EQ(readTagValues(tree.root, "BG"), (std::vector<std::string> {"0x00ff00", "AA"}));
    EXPECT_EQ(move->x, 1);
    EXPECT_EQ(move->y, 4);
    // Setup points below the root turn with the board too, a rectangle
    // point by point.
    EXPECT_EQ(readTagValues(move, "AB"), (std::vector<std::string> {"ad"}));
    EXPECT_EQ(readTagValues(move, "AE"), (std::vector<std::string> {"ae", "be"}));
}

TEST(TransformableBoardTest, ApplyingMovesEveryPointOfEveryNode)
{
    // Every property that holds points, on a node below the root.
    TestTree tree("(;SZ[5]AB[ab];B[aa]AB[ab]AW[ba]AE[bb]LB[cc:x][ac:y:z]SQ[ad]MA[ae]TR[bd]CR[be]AR[aa:bb]"
                  "LN[ca:cb]DD[da]SL[db]TB[dc]TW[dd]VW[aa:cc])");
    // The reader expands rectangles; one typed into the tag pane is
    // written point by point (the images of its corners are not its upper
    // left and lower right ones), each point once.
    addTagValue(tree.root, "TW", "aa:bb");
    addTagValue(tree.root, "TW", "ab");
    GoBoard board(5);
    board.toggleMirrorX(); // (x, y) -> (4 - x, y)
    board.applyTransformToTree(tree.root);
    EXPECT_EQ(dumpTree(tree.root),
        "{t=AB[eb]SZ[5]TW[ea][eb][da][db]};B4,0#1{t=AB[eb]AE[db]AR[ea:db]AW[da]CR[de]DD[ba]LB[cc:x][ec:y:z]"
        "LN[ca:cb]"
        "MA[ee]"
        "SL[bb]SQ[ed]TB[bc]TR[dd]TW[bd]VW[ea][eb][ec][da][db][dc][ca][cb][cc]}");
}

TEST(TransformableBoardTest, ApplyingDeletesMovesThatWouldLeaveTheBoard)
{
    // A shift by one column moves column 6 off the 7 x 7 board.
    TestTree tree("(;SZ[7];B[aa](;W[ga];B[bb])(;W[ba];B[gb];W[cc])(;W[];B[cc]))");
    play(tree.root->down, 1, 30, 30);
    GoBoard board(7);
    board.setShift(1, 0);
    board.setPosition(tree.mainLineEnd());
    EXPECT_TRUE(board.offBoard());
    EXPECT_EQ(board.stoneAt(6, 0), GoBoard::kWhiteStone);

    board.applyTransformToTree(tree.root);
    // The first variation goes with its head, the second loses its tail from
    // the move that leaves the board; the pass and the move that was off the
    // board to begin with keep their points.
    EXPECT_EQ(dumpTree(tree.root), "{t=SZ[7]};B1,0#1(;W2,0#2)(;W-1,-1#2;B3,2#3)(;W30,30#2)");
    EXPECT_EQ(checkTreeLinks(tree.root), "");
    board.setPosition(tree.mainLineEnd());
    EXPECT_FALSE(board.offBoard());
}
