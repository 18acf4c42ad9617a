#pragma once

#include "joblevel/QorHandler.h"
#include "joblevel/QorParser.h"
#include "joblevel/SpecificIntegrator.h"
#include "joblevel/UctHandler.h"
#include "joblevel/framework/CommonBfsModules.h"

namespace job_level {

// The program's one search: UCT statistics, Go jobs and results.
using GoUctIntegrator = SpecificIntegrator<UctHandler, QorHandler, QorUctRetriever>;

struct GoUctSettings {
    framework::BfsSettings bfs;
    QorHandler::Settings go;
    // "UCT Constant" and "V Constant" of "GoMcts.ini".
    double uctConstant = 0.3;
    double vConstant = 0.3;
};

// The algorithm with its integrator, on job-level tables made with
// UctHandler::algorithmFields(). The storage must outlive it.
class GoUctSearch {
public:
    GoUctSearch(JobLevelStorage& storage, const GoUctSettings& settings);

    framework::CommonBfsModules& algorithm() { return algorithm_; }
    GoUctIntegrator& integrator() { return integrator_; }
    UctHandler& handler() { return integrator_.getHandler(); }
    QorHandler& goHandler() { return integrator_.getGameHandler(); }

private:
    GoUctIntegrator integrator_;
    framework::CommonBfsModules algorithm_;
};

} // namespace job_level
