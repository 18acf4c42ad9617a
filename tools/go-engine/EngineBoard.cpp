/*
 * Applies the rules of a 7 x 7 Go board to bitboard masks. play places a stone, removes enemy
 * chains left without liberties, refuses suicide and an immediate ko recapture, and records any
 * new ko point. eyesOf and areaDifference only read the stones: one finds eye points, the other
 * gives a Tromp-Taylor area score.
 */
#include "EngineBoard.h"

namespace go_engine {

void EngineBoard::setStones(Colour colour, Bitboard mask)
{
    if (colour == Colour::Black)
        stones.black = mask;
    else
        stones.white = mask;
}

PlayResult EngineBoard::play(Colour colour, int point)
{
    // A pass clears the ko, so either side may then take that point.
    if (point == kPassPoint) {
        ko = -1;
        return PlayResult::Ok;
    }
    Bitboard stone = pointBit(point);
    if (occupied() & stone)
        return PlayResult::Occupied;
    if (point == koPointFor(colour))
        return PlayResult::Ko;

    Bitboard own = stonesOf(colour) | stone;
    Bitboard enemy = stonesOf(opponent(colour));
    Bitboard freePoints = kFullBoard & ~(own | enemy);
    Bitboard captured = 0;
    // Each enemy chain touching the stone is filled once and taken out of touching, so a chain
    // touching the stone on two sides is checked once; it is captured when no free point borders
    // it.
    for (Bitboard touching = neighbours(stone) & enemy; touching;) {
        Bitboard chain = floodFill(pointBit(lowestPoint(touching)), enemy);
        touching &= ~chain;
        if ((neighbours(chain) & freePoints) == 0)
            captured |= chain;
    }
    enemy &= ~captured;
    freePoints |= captured;
    // Suicide is judged after captures, so a move that fills its own last liberty but captures is
    // legal.
    Bitboard ownChain = floodFill(stone, own);
    if ((neighbours(ownChain) & freePoints) == 0)
        return PlayResult::Suicide;

    setStones(colour, own);
    setStones(opponent(colour), enemy);
    // Ko needs exactly one captured stone and a lone new stone with one liberty, and that liberty
    // is the captured point, which just became free; only then is that point barred for the
    // victim's next move.
    bool singleRecapturable
        = popCount(captured) == 1 && ownChain == stone && popCount(neighbours(stone) & freePoints) == 1;
    ko = singleRecapturable ? lowestPoint(captured) : -1;
    koVictim = opponent(colour);
    return PlayResult::Ok;
}

Bitboard EngineBoard::eyesOf(Colour colour) const
{
    Bitboard own = stonesOf(colour);
    Bitboard enemy = stonesOf(opponent(colour));
    // Removing the neighbours of every non-own point leaves the empty points whose on-board
    // neighbours are all own stones.
    Bitboard enclosed = empty() & ~neighbours(kFullBoard & ~own);
    Bitboard eyes = 0;
    for (Bitboard rest = enclosed; rest; rest &= rest - 1) {
        Bitboard point = rest & -rest;
        Bitboard corners = diagonals(point);
        int enemyCorners = popCount(corners & enemy);
        // Only a point away from the edge has four diagonals, so one enemy diagonal is allowed
        // there and none on the edge.
        if (enemyCorners == 0 || (enemyCorners == 1 && popCount(corners) == 4))
            eyes |= point;
    }
    return eyes;
}

int EngineBoard::areaDifference() const
{
    int difference = popCount(stones.black) - popCount(stones.white);
    for (Bitboard rest = empty(); rest;) {
        // rest & -rest isolates the lowest empty point left. Its region counts only when the
        // border touches one colour: a 3-point region bordered only by Black adds 3, and one
        // touching both colours adds nothing.
        Bitboard region = floodFill(rest & -rest, empty());
        rest &= ~region;
        Bitboard border = neighbours(region);
        bool touchesBlack = (border & stones.black) != 0;
        bool touchesWhite = (border & stones.white) != 0;
        if (touchesBlack != touchesWhite)
            difference += touchesBlack ? popCount(region) : -popCount(region);
    }
    return difference;
}

} // namespace go_engine
