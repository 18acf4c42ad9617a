/*
 * Tests symmetryTransform and inverseSymmetry over all kSymmetryCount symmetries on square boards.
 * Each symmetry must map the board onto itself one to one, be undone by its inverse and leave
 * kPassPoint unchanged. The eight must also give distinct mappings. The second test ties the first
 * four indices to GoBoard's view rotation and checks the mirror images with fixed points.
 */
#include "board/BoardSymmetry.h"

#include "board/GoBoard.h"

#include <gtest/gtest.h>
#include <set>

TEST(BoardSymmetryTest, EverySymmetryPermutesTheBoardAndIsUndoneByItsInverse)
{
    // The sizes cover the one-point board, an odd and an even small board, and the full 19.
    for (int size : {1, 7, 8, 19}) {
        std::set<std::vector<std::pair<int, int>>> distinct;
        for (int s = 0; s < kSymmetryCount; ++s) {
            std::set<std::pair<int, int>> images;
            std::vector<std::pair<int, int>> mapping;
            for (int x = 0; x < size; ++x)
                for (int y = 0; y < size; ++y) {
                    BoardPoint image = symmetryTransform(s, size, {x, y});
                    EXPECT_EQ(symmetryTransform(inverseSymmetry(s), size, image), (BoardPoint {x, y}));
                    images.insert({image.x, image.y});
                    mapping.push_back({image.x, image.y});
                }
            // size * size distinct images means no two points share an image, so the mapping is a
            // permutation.
            EXPECT_EQ(images.size(), static_cast<std::size_t>(size * size));
            EXPECT_TRUE(images.count({0, 0}) && images.count({size - 1, size - 1}));
            distinct.insert(mapping);
            // The pass point lies outside the grid and must pass through every symmetry unchanged.
            EXPECT_EQ(symmetryTransform(s, size, kPassPoint), kPassPoint);
        }
        // On a 1 x 1 board every symmetry sends the one point to itself, so only one distinct
        // mapping remains.
        EXPECT_EQ(distinct.size(), size == 1 ? 1u : 8u) << size;
    }
}

TEST(BoardSymmetryTest, QuarterTurnsAgreeWithTheViewOnOddBoards)
{
    GoBoard board(19);
    for (int s = 0; s < 4; ++s) {
        // Rotation s of the view must agree with symmetry s for s = 0..3, checked at a corner and
        // at two points away from the axes.
        board.setRotation(s);
        for (BoardPoint p : {BoardPoint {0, 0}, BoardPoint {3, 15}, BoardPoint {18, 2}})
            EXPECT_EQ(symmetryTransform(s, 19, p), board.transformForward(p));
    }
    // The mirror images reflect x first: 4 mirrors columns, 5 swaps x and
    // y, 6 mirrors rows, 7 reflects about the other diagonal.
    EXPECT_EQ(symmetryTransform(4, 19, {3, 15}), (BoardPoint {15, 15}));
    EXPECT_EQ(symmetryTransform(5, 19, {3, 15}), (BoardPoint {15, 3}));
    EXPECT_EQ(symmetryTransform(6, 19, {3, 15}), (BoardPoint {3, 3}));
    // On 19 lines the maximum coordinate is 18, so (x, y) maps to (18 - y, 18 - x): (0, 1) becomes
    // (17, 18).
    EXPECT_EQ(symmetryTransform(7, 19, {0, 1}), (BoardPoint {17, 18}));
    // An even board turns about the point between its four centre points.
    EXPECT_EQ(symmetryTransform(1, 8, {0, 0}), (BoardPoint {0, 7}));
    // A half turn on 8 lines maps (x, y) to (7 - x, 7 - y): (3, 4) becomes (4, 3).
    EXPECT_EQ(symmetryTransform(2, 8, {3, 4}), (BoardPoint {4, 3}));
}
