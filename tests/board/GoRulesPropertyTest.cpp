/*
 * Checks GoBoard against a small, independent rules engine over seeded random games on 5, 7 and 9
 * boards. Each attempted move goes to both engines. Their legality verdicts and resulting
 * positions must match, and every group left on the board must keep a liberty. A second GoBoard is
 * then rebuilt from the game tree at the new node. It must reproduce the stones, ko point,
 * captures and node link of the board played move by move. Passes clear the reference ko and are
 * added to the tree without further checks.
 */
#include "BoardTestSupport.h"
#include "board/GoBoard.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// A plain rules engine written for this test, independent of GoBoard's flood
// fill: stones 1 and 2 on a vector, groups found by a work list over a copy.
class ReferenceRules {
public:
    // Points are stored row by row at y * size + x, and all start at 0 for empty.
    explicit ReferenceRules(int size)
        : size_(size)
        , points_(static_cast<std::size_t>(size * size), 0)
    {
    }

    int at(int x, int y) const { return points_[index(x, y)]; }

    // Stones of the group at (x, y) and whether it has a liberty.
    std::vector<int> groupAt(int x, int y, bool& free) const
    {
        const int colour = at(x, y);
        // Each point is marked once, whatever its colour, so a neighbour shared by several stones
        // is neither queued nor tested twice; enemy stones are marked but never added.
        std::vector<char> seen(points_.size(), 0);
        std::vector<int> stones {static_cast<int>(index(x, y))};
        seen[index(x, y)] = 1;
        free = false;
        // The list grows while it is walked, so it is indexed rather than iterated; when the loop
        // ends it holds every stone of that colour connected to (x, y).
        for (std::size_t i = 0; i < stones.size(); ++i) {
            const int px = stones[i] % size_;
            const int py = stones[i] / size_;
            for (auto [nx, ny] : {std::pair {px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}}) {
                if (nx < 0 || ny < 0 || nx >= size_ || ny >= size_ || seen[index(nx, ny)])
                    continue;
                seen[index(nx, ny)] = 1;
                // One empty neighbour anywhere in the group is enough, but the walk still finishes
                // so that the full stone list is returned.
                if (at(nx, ny) == 0)
                    free = true;
                else if (at(nx, ny) == colour)
                    stones.push_back(static_cast<int>(index(nx, ny)));
            }
        }
        return stones;
    }

    // Plays a stone of colour (1, 2) when legal; returns whether it did.
    bool play(int colour, int x, int y)
    {
        // Occupied points are refused before anything changes.
        if (at(x, y) != 0)
            return false;
        // A snapshot of the whole board lets a refused move be undone in one assignment, captures
        // included.
        std::vector<int> before = points_;
        points_[index(x, y)] = colour;
        std::vector<int> removed;
        for (auto [nx, ny] : {std::pair {x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
            // 3 - colour turns 1 into 2 and 2 into 1. A neighbour whose group was already removed
            // through an earlier side now reads 0 and is skipped, so no stone enters removed
            // twice.
            if (nx < 0 || ny < 0 || nx >= size_ || ny >= size_ || at(nx, ny) != 3 - colour)
                continue;
            bool free = false;
            std::vector<int> stones = groupAt(nx, ny, free);
            if (free)
                continue;
            // Captures are applied before the mover's own liberties are tested, so a move that
            // fills its last liberty is still legal when it takes an enemy group.
            for (int s : stones)
                points_[static_cast<std::size_t>(s)] = 0;
            removed.insert(removed.end(), stones.begin(), stones.end());
        }
        bool free = false;
        groupAt(x, y, free);
        const int here = static_cast<int>(index(x, y));
        // Suicide is refused, and so is retaking at the remembered point when that retake would
        // again capture exactly one stone. Example: White takes one black stone at index 10, so
        // ko_ becomes 10. Black playing 10 at once and capturing one stone is undone, but
        // capturing two stones there is allowed.
        if (!free || (here == ko_ && removed.size() == 1)) {
            points_ = before;
            return false;
        }
        // Any move capturing exactly one stone records that stone's point; every other legal move
        // clears it.
        ko_ = removed.size() == 1 ? removed[0] : -1;
        return true;
    }

    // A pass lifts the ko restriction.
    void pass() { ko_ = -1; }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * size_ + x); }

    int size_;
    std::vector<int> points_;
    int ko_ = -1;
};

void expectSamePosition(
    const GoBoard& board, const ReferenceRules& reference, int size, const std::string& where)
{
    // GoBoard::stoneAt must use the same encoding as the reference: 0 for empty, then 1 and 2.
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y)
            ASSERT_EQ(board.stoneAt(x, y), reference.at(x, y)) << where << " at " << x << "," << y;
}

void expectEveryGroupHasALiberty(const ReferenceRules& reference, int size)
{
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            // Empty points are skipped, and each stone re-walks its own group, so a group of n
            // stones is tested n times.
            if (reference.at(x, y) == 0)
                continue;
            bool free = false;
            reference.groupAt(x, y, free);
            ASSERT_TRUE(free) << "group without liberty at " << x << "," << y;
        }
}

} // namespace

// Random games: at every step a random point is tried for the side to move;
// GoBoard's legality must agree with the reference, playing must give the
// reference's position, and rebuilding the position from the tree must give
// the position played stone by stone.
TEST(GoRulesPropertyTest, RandomGamesAgreeWithAReferenceAndWithRebuilding)
{
    for (int size : {5, 7, 9}) {
        // Each size gets its own fixed seed, so a failure repeats exactly.
        std::mt19937 random(static_cast<unsigned>(size) * 1000003u);
        TestTree tree;
        GoBoard played(size);
        GoBoard rebuilt(size);
        ReferenceRules reference(size);
        BaseNode* node = tree.root;
        // previousColour starts at 1, so colour 0 moves first; the tree takes colour 0 or 1, while
        // the reference takes colour + 1.
        int previousColour = 1;
        int legalMoves = 0;
        int koRefusals = 0;
        // A run ends after 3000 attempts or 400 legal moves, whichever comes first.
        for (int attempt = 0; attempt < 3000 && legalMoves < 400; ++attempt) {
            const int colour = 1 - previousColour;
            // About one attempt in 40 is a pass, which also hands the move to the other side.
            if (random() % 40 == 0) {
                played.placeStone(-1, -1, colour == 1);
                reference.pass();
                node = play(node, colour, -1, -1);
                previousColour = colour;
                continue;
            }
            const int x = static_cast<int>(random() % size);
            const int y = static_cast<int>(random() % size);
            const bool legal = played.isLegalMove(previousColour, x, y);
            // This is read before the reference tries the move, so a ko refusal can be told apart
            // from an attempt on a stone.
            const bool occupied = reference.at(x, y) != 0;
            ASSERT_EQ(legal, reference.play(colour + 1, x, y)) << "size " << size << " attempt " << attempt;
            if (!legal) {
                // Counts refusals on empty points that GoBoard reports as its ko point; the end of
                // the run requires at least one per size.
                koRefusals += !occupied && played.koPoint() == (BoardPoint {x, y});
                // A move judged illegal must also be refused by the call that plays it.
                EXPECT_FALSE(played.playLegalMove(previousColour, x, y));
                continue;
            }
            ASSERT_TRUE(played.playLegalMove(previousColour, x, y));
            node = play(node, colour, x, y);
            previousColour = colour;
            ++legalMoves;
            expectSamePosition(played, reference, size, "played");
            expectEveryGroupHasALiberty(reference, size);

            // The position is rebuilt from the tree alone at every step, and it must match
            // incremental play in stones, ko point and capture counts.
            rebuilt.setPosition(node);
            expectSamePosition(rebuilt, reference, size, "rebuilt");
            EXPECT_EQ(rebuilt.koPoint(), played.koPoint());
            EXPECT_EQ(rebuilt.captured(), played.captured());
            // The cell just played must point back at the tree node that placed it.
            EXPECT_EQ(rebuilt.cell(x, y)->node, node);
        }
        // At least 200 legal moves must be reached, so the comparison covers real games rather
        // than mostly refusals.
        EXPECT_GE(legalMoves, 200) << size;
        EXPECT_GT(koRefusals, 0) << size;
    }
}
