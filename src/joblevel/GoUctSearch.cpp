/*
 * Wires the search together: the integrator owns the UCT and Go handlers, the algorithm is given
 * the integrator, and the Go handler reports to the algorithm.
 */
#include "joblevel/GoUctSearch.h"

namespace job_level {

GoUctSearch::GoUctSearch(JobLevelStorage& storage, const GoUctSettings& settings)
    : integrator_(std::make_unique<UctHandler>(storage, settings.uctConstant, settings.vConstant),
        std::make_unique<QorHandler>(settings.go))
    , algorithm_(settings.bfs)
{
    algorithm_.setIntegrator(&integrator_);
    integrator_.getGameHandler().attach(&algorithm_);
}

} // namespace job_level
