#pragma once

#include "board/BoardPoint.h"

#include <vector>

class BaseNode;
class MoveNode;

namespace job_level::framework {

// The positions of the game tree as the search sees them: the game's start
// (the tree's root) and every move node that carries a stone or a pass.
// Variation heads and move nodes without a stone stand for no position of
// their own and are stepped over.

bool isPositionNode(const BaseNode* node);
// The position directly above node; null for the game's start.
BaseNode* positionParent(const BaseNode* node);
// The positions directly below node, in the order of the variations.
std::vector<MoveNode*> childPositions(const BaseNode* node);
// The positions from the game's start down to node, the start first.
std::vector<BaseNode*> lineOfPlay(BaseNode* node);
// The colour of the move into node (0 black, 1 white); -1 for the start.
int moveColour(const BaseNode* node);
// The colour to play at node: the other colour than the last move's.
int colourToMove(const BaseNode* node);
// The move number of node (0 for the start).
int moveNumber(const BaseNode* node);
// A new move of colour at point (kPassPoint for a pass) below parent, as
// its continuation or as a new variation.
MoveNode* appendMove(BaseNode* parent, int colour, BoardPoint point);

} // namespace job_level::framework
