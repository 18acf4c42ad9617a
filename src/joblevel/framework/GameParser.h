#pragma once

#include "board/PositionKeyCalculator.h"

#include <string>

class BaseNode;

namespace job_level::framework {

// Reads the result text of one job for a game.
class GameParser {
public:
    static constexpr int kStore = 0;
    static constexpr int kIgnore = 1;
    static constexpr int kError = 2;

    virtual ~GameParser() = default;
    // kStore for a result to store, kIgnore for a message to ignore,
    // anything else for an error. node is the job's node.
    virtual int parse(BaseNode* node, const std::string& message) = 0;
    // The move of a stored result and the colour that plays it (0 black, 1 white).
    virtual KeyMove bestMove() const = 0;
    virtual int moveColour() const = 0;
};

// What the statistics handler needs of a stored result.
class BfsRetriever {
public:
    virtual ~BfsRetriever() = default;
    // The new position's value: 0 undecided, 1 black wins, 2 white wins.
    virtual int value() const = 0;
    // The engine has nothing further at the job's node.
    virtual bool stopExpanding() const = 0;
};

} // namespace job_level::framework
