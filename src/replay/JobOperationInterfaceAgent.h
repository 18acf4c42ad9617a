#pragma once

#include "grid/JobOperationInterfaceExtension.h"
#include "replay/ReplayMiddlemanAgent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace job_level {

// Stands in for whoever runs jobs (the grid client, the local worker pool)
// towards the middleware. While logging, every submitted job is written to
// the log with the id it got. During a replay nothing reaches the grid:
// submitJob answers with the logged job's id, and the other operations do
// nothing and return 0.
class JobOperationInterfaceAgent : public tarn::client::JobOperationInterfaceExtension,
                                   public ReplayMiddlemanAgent {
public:
    explicit JobOperationInterfaceAgent(ReplayAgent& agent)
        : ReplayMiddlemanAgent(agent)
    {
    }

    // The real job operations; not owned.
    void setTarget(tarn::client::JobOperationInterfaceExtension* target) { target_ = target; }
    tarn::client::JobOperationInterfaceExtension* target() const { return target_; }

    std::int32_t submitJob(const tarn::client::JobDescription& job) override;
    int abortJob(std::int32_t jobId) override;
    int sendJobinput(std::int32_t jobId, const std::string& input) override;
    int selectWorker(const std::vector<tarn::client::WorkerFilter>& filters, std::int32_t priority) override;
    int selectWorker(
        const std::vector<std::int32_t>& workerIds, std::int32_t priority, std::int32_t maxCore) override;
    // During a replay: the logged argument of the job.
    std::optional<std::string> jobArgument(std::int32_t jobId) const override;

private:
    bool replaying() const;

    tarn::client::JobOperationInterfaceExtension* target_ = nullptr;
};

} // namespace job_level
