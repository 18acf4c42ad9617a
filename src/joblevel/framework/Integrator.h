#pragma once

#include <memory>

namespace job_level::framework {

class BfsHandler;
class BfsRetriever;
class GameHandler;
class GameParser;

// Binds the statistics handler, the game handler and the kind of result
// retriever of one search together.
class Integrator {
public:
    virtual ~Integrator() = default;
    virtual BfsHandler& getHandler() = 0;
    virtual GameHandler& getGameHandler() = 0;
    // The retriever of a parsed result, for the handler's update.
    virtual std::unique_ptr<BfsRetriever> makeRetriever(const GameParser& parser) = 0;
};

} // namespace job_level::framework
