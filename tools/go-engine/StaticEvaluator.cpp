/*
 * Decides games from the board alone. unconditionalLife finds the chains of one colour that can
 * never be captured: it keeps discarding chains with fewer than two vital regions, and regions
 * that touch a discarded chain, until nothing changes. whiteWinZone and staticWinner turn the
 * counts of living stones into a winner under komi.
 */
#include "StaticEvaluator.h"

#include "Playout.h"

#include <vector>

namespace go_engine {

namespace {

std::vector<Bitboard> components(Bitboard mask)
{
    std::vector<Bitboard> parts;
    while (mask) {
        // mask & -mask isolates the lowest set bit, and the flood fill from it within mask is one
        // connected part.
        Bitboard part = floodFill(mask & -mask, mask);
        parts.push_back(part);
        mask &= ~part;
    }
    return parts;
}

} // namespace

UnconditionalLife unconditionalLife(const EngineBoard& board, Colour colour)
{
    Bitboard own = board.stonesOf(colour);
    std::vector<Bitboard> chains = components(own);
    // Regions are the connected areas without this colour's stones, so they may hold opponent
    // stones.
    std::vector<Bitboard> regions = components(kFullBoard & ~own);
    std::vector<bool> chainAlive(chains.size(), true);
    std::vector<bool> regionAlive(regions.size(), true);
    Bitboard empty = board.empty();

    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t c = 0; c < chains.size(); ++c) {
            if (!chainAlive[c])
                continue;
            Bitboard liberties = neighbours(chains[c]) & empty;
            int vital = 0;
            for (std::size_t r = 0; r < regions.size(); ++r) {
                Bitboard regionEmpty = regions[r] & empty;
                // A region is vital to the chain when it has empty points and every one of them is
                // a liberty of the chain.
                if (regionAlive[r] && regionEmpty && (regionEmpty & ~liberties) == 0)
                    ++vital;
            }
            if (vital < 2) {
                chainAlive[c] = false;
                changed = true;
            }
        }
        for (std::size_t r = 0; r < regions.size(); ++r) {
            if (!regionAlive[r])
                continue;
            Bitboard border = neighbours(regions[r]);
            for (std::size_t c = 0; c < chains.size(); ++c) {
                // A region next to a dead chain is no longer counted as safe, which may kill other
                // chains on the next pass.
                if (!chainAlive[c] && (chains[c] & border)) {
                    regionAlive[r] = false;
                    changed = true;
                    break;
                }
            }
        }
    }

    UnconditionalLife life;
    for (std::size_t c = 0; c < chains.size(); ++c) {
        if (!chainAlive[c])
            continue;
        life.stones |= chains[c];
        const Bitboard liberties = neighbours(chains[c]) & empty;
        for (std::size_t r = 0; r < regions.size(); ++r) {
            const Bitboard regionEmpty = regions[r] & empty;
            if (regionAlive[r] && regionEmpty && (regionEmpty & ~liberties) == 0)
                life.regions |= regions[r];
        }
    }
    return life;
}

Bitboard unconditionallyAlive(const EngineBoard& board, Colour colour)
{
    return unconditionalLife(board, colour).stones;
}

std::optional<Bitboard> whiteWinZone(const EngineBoard& board, double komi)
{
    const UnconditionalLife life = unconditionalLife(board, Colour::White);
    // Black's area exceeds White's by at most kPointCount − 2·(alive White stones). On 49 points
    // with komi 48.5, one living White stone gives 47, which is not above komi, so White wins.
    if (!life.stones || kPointCount - 2 * popCount(life.stones) > komi)
        return std::nullopt;
    return life.stones | life.regions;
}

std::optional<Colour> staticWinner(const EngineBoard& board, double komi)
{
    Bitboard aliveBlack = unconditionallyAlive(board, Colour::Black);
    Bitboard aliveWhite = unconditionallyAlive(board, Colour::White);
    // Black's margin is at least 2·(alive Black stones) − kPointCount. With komi 48.5 on 49
    // points, this needs all 49 points to be living Black stones.
    if (2 * popCount(aliveBlack) - kPointCount > komi)
        return Colour::Black;
    if (kPointCount - 2 * popCount(aliveWhite) <= komi)
        return Colour::White;

    Bitboard empty = board.empty();
    bool everyChainAlive = (aliveBlack | aliveWhite) == board.occupied();
    // Checks that no empty point has an empty neighbour.
    bool loneEmptyPoints = (empty & neighbours(empty)) == 0;
    if (!everyChainAlive || !loneEmptyPoints)
        return std::nullopt;
    for (Bitboard rest = empty; rest; rest &= rest - 1) {
        Bitboard around = neighbours(rest & -rest);
        // An empty point that touches both colours has no single owner, so the count is not final
        // yet.
        if ((around & board.stonesOf(Colour::Black)) && (around & board.stonesOf(Colour::White)))
            return std::nullopt;
    }
    // Every stone lives and each empty point belongs to one side, so the area count is final.
    return areaWinner(board, komi);
}

} // namespace go_engine
