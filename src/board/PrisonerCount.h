#pragma once

class BaseNode;

// The stones each side has taken on the line of play that leads to a node.
struct PrisonerCount {
    int byBlack = 0; // white stones Black has captured
    int byWhite = 0; // black stones White has captured
};

// Replays the path from the root to node on a board of boardSize with the
// rules of GoBoard and counts the stones each move captures. Setup stones
// are never prisoners: AE removing a stone takes nothing, and the move of a
// node that also carries setup stones (which FF[4] forbids) counts no
// capture. A null node counts nothing.
PrisonerCount countPrisoners(BaseNode* node, int boardSize);
