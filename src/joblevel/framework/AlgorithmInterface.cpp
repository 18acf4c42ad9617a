/*
 * Connects an algorithm to its middleware. start checks its inputs, attaches, initialises and then
 * signals a free worker so dispatching begins. submitJob forwards jobs and notes each submitted
 * one in the node's comment.
 */
#include "joblevel/framework/AlgorithmInterface.h"

#include "base/DebugConsole.h"
#include "base/Numbers.h"
#include "joblevel/framework/Middleware.h"
#include "record/Node.h"

namespace job_level::framework {

void AlgorithmInterface::attach(Middleware* middleware)
{
    middleware_ = middleware;
    middleware->setAlgorithm(this);
}

void AlgorithmInterface::start(Middleware* middleware, BaseNode* root)
{
    if (!middleware || !root) {
        debugConsole() << "ERROR: " << (middleware ? "" : "<Middleware> ") << (root ? "" : "<Root> ")
                       << "of algorithm cannot be null\r\n";
        return;
    }
    if (middleware->algorithm() && middleware->algorithm()->isRunning()) {
        debugConsole() << "ERROR: Middleware is running other algorithm\r\n";
        return;
    }
    attach(middleware);
    // A failed initialise leaves this algorithm attached to the middleware but not running, so a
    // later start of another algorithm is not refused.
    if (!initialize(root)) {
        debugConsole() << "Initialize algorithm fail\r\n";
        return;
    }
    running_ = true;
    middleware->onAvailableWorker();
}

std::int32_t AlgorithmInterface::submitJob(
    const std::string& appName, const std::string& appVersion, const std::string& argument, BaseNode* node)
{
    if (!middleware_)
        return 0;
    const std::int32_t jobId = middleware_->submitJob(appName, appVersion, argument, node);
    // With no middleware or a job id of 0, the comment stays as it was.
    if (jobId != 0)
        node->comment += "Submit job " + formatInt(jobId) + ": " + argument + " \r\n";
    return jobId;
}

} // namespace job_level::framework
