#pragma once

#include "board/GoBoard.h"
#include "joblevel/framework/TreeLinks.h"
#include "record/GameTree.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

// An engine that needs no time, for measuring what the editor spends on a
// job: for the position of a node on a 7 x 7 board it answers a legal move
// that the node has no child for yet, with a random win rate; a pass ending
// the line when there is none. The same seed gives the same answers.
class InstantAnswers {
public:
    explicit InstantAnswers(unsigned seed = 5)
        : random_(seed)
    {
    }

    std::string answer(BaseNode* node)
    {
        board_.setPosition(node);
        const int colour = job_level::framework::colourToMove(node);
        std::vector<BoardPoint> taken;
        for (MoveNode* child : job_level::framework::childPositions(node))
            taken.push_back({child->x, child->y});
        std::vector<BoardPoint> open;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                if (std::find(taken.begin(), taken.end(), BoardPoint {x, y}) == taken.end()
                    && board_.isLegalMove(1 - colour, x, y))
                    open.push_back({x, y});
        const char letter = colour == 1 ? 'W' : 'B';
        if (open.empty())
            return std::string(1, letter) + "[@@] WR[0.5] CWIN[0] LAST[1]";
        const BoardPoint point = open[random_() % open.size()];
        std::uniform_real_distribution<double> rate(0, 1);
        return std::string(1, letter) + "[" + static_cast<char>('A' + point.x)
            + static_cast<char>('A' + point.y) + "] WR[" + std::to_string(rate(random_)).substr(0, 6)
            + "] CWIN[0] LAST[0]";
    }

private:
    GoBoard board_ {7};
    std::mt19937 random_;
};
