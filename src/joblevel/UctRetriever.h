#pragma once

#include "joblevel/framework/GameParser.h"

namespace job_level {

// What the UCT statistics need of a stored result besides its value.
class UctRetriever : public framework::BfsRetriever {
public:
    // The engine's win rate for the player who made the new move, 0..1.
    virtual double winRate() const = 0;
};

} // namespace job_level
