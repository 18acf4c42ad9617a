#pragma once

#include "joblevel/framework/Integrator.h"

#include <memory>

namespace job_level {

// An integrator over one handler, one game handler and one kind of
// retriever; it owns the two handlers. Retriever is made from the game's
// parser type, Retriever::Parser.
template <typename Handler, typename Game, typename Retriever>
class SpecificIntegrator : public framework::Integrator {
public:
    SpecificIntegrator(std::unique_ptr<Handler> handler, std::unique_ptr<Game> game)
        : handler_(std::move(handler))
        , game_(std::move(game))
    {
    }

    Handler& getHandler() override { return *handler_; }
    Game& getGameHandler() override { return *game_; }
    std::unique_ptr<framework::BfsRetriever> makeRetriever(const framework::GameParser& parser) override
    {
        return std::make_unique<Retriever>(static_cast<const typename Retriever::Parser&>(parser));
    }

private:
    std::unique_ptr<Handler> handler_;
    std::unique_ptr<Game> game_;
};

} // namespace job_level
