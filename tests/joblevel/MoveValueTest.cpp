/*
 * Checks the move_value codec, which packs a KeyMove of one or two board stones into an int and
 * unpacks it again. Each parameter row pairs a move with the value it must encode to. The
 * parameterised test encodes the move, decodes the value and re-encodes the result. The plain
 * tests cover the pass and the inputs that encode and decode must refuse.
 */
#include "joblevel/framework/MoveValue.h"

#include <gtest/gtest.h>

namespace job_level::framework {
namespace {

// Sets only the first stone and leaves stoneCount at the KeyMove default; the pass row is built
// the same way.
KeyMove oneStone(int x, int y)
{
    KeyMove move;
    move.stones[0] = {x, y};
    return move;
}

KeyMove twoStones(BoardPoint a, BoardPoint b)
{
    KeyMove move;
    move.stones[0] = a;
    move.stones[1] = b;
    move.stoneCount = 2;
    return move;
}

struct Encoded {
    const char* name;
    KeyMove move;
    int value;
};

class MoveValueCodec : public testing::TestWithParam<Encoded> { };

TEST_P(MoveValueCodec, EncodesAndDecodesBack)
{
    const Encoded& c = GetParam();
    EXPECT_EQ(move_value::encode(c.move), c.value);
    std::optional<KeyMove> decoded = move_value::decode(c.value);
    ASSERT_TRUE(decoded);
    // Re-encodes rather than comparing the stones, because decoded stones come back in sorted
    // order, which differs from the input order in the "sorted by" rows.
    EXPECT_EQ(move_value::encode(*decoded), c.value);
    EXPECT_EQ(decoded->stoneCount, c.move.stoneCount);
}

// A point is x + 32*y. The value is the first point plus 1024 times the second, and a one-stone
// move holds 1023 in the second half. So (2,3) gives 98 + 1023*1024 = 1047650. Two stones are
// ordered by x and then by y, not by point value. For {4,0},{1,5}, (1,5) goes first although its
// point, 161, is larger than 4, giving 161 + 1024*4 = 4257.
INSTANTIATE_TEST_SUITE_P(Moves, MoveValueCodec,
    testing::Values(Encoded {"origin", oneStone(0, 0), 0 + 1023 * 1024},
        Encoded {"point", oneStone(2, 3), 2 + 32 * 3 + 1023 * 1024},
        Encoded {"largest", oneStone(30, 30), 30 + 32 * 30 + 1023 * 1024},
        Encoded {"pass", oneStone(-1, -1), move_value::kPass},
        Encoded {"two stones in order", twoStones({1, 5}, {4, 0}), (1 + 32 * 5) + 1024 * (4 + 0)},
        Encoded {"two stones sorted by x", twoStones({4, 0}, {1, 5}), (1 + 32 * 5) + 1024 * (4 + 0)},
        Encoded {"two stones sorted by y", twoStones({3, 6}, {3, 2}), (3 + 32 * 2) + 1024 * (3 + 32 * 6)}),
    [](const testing::TestParamInfo<Encoded>& info) {
        // gtest test names may hold only letters, digits and underscores, so the spaces in the row
        // names become underscores.
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST(MoveValue, PassDecodesToOnePassStone)
{
    std::optional<KeyMove> pass = move_value::decode(move_value::kPass);
    ASSERT_TRUE(pass);
    EXPECT_EQ(pass->stoneCount, 1);
    EXPECT_TRUE(pass->stones[0].isPass());
}

TEST(MoveValue, RefusesWhatNoMoveEncodes)
{
    // 31 lies past the 0..30 range that the largest row uses, and -2 is neither a point nor the
    // pass (-1,-1).
    EXPECT_FALSE(move_value::encode(oneStone(31, 0)));
    EXPECT_FALSE(move_value::encode(oneStone(0, 31)));
    EXPECT_FALSE(move_value::encode(oneStone(-2, 0)));
    KeyMove none;
    none.stoneCount = 0;
    EXPECT_FALSE(move_value::encode(none));
    EXPECT_FALSE(move_value::decode(-1));
    EXPECT_FALSE(move_value::decode(move_value::kPass + 1));
    EXPECT_FALSE(move_value::decode(31 + 1023 * 1024)); // column 31 is no point
}

} // namespace
} // namespace job_level::framework
