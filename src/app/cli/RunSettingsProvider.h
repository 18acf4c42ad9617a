#pragma once

#include "app/cli/RunOptions.h"
#include "config/ReplayConfigProvider.h"

// The options of an editor-cli run that shape its search (simulations per
// job, job limit), saved with its replay log under the name "RUN" so that
// a replay searches the same way. Bound to the options it encodes and
// decodes; registered while it lives.
class RunSettingsProvider : public ReplayConfigProvider {
public:
    static constexpr const char* kProviderName = "RUN";

    explicit RunSettingsProvider(RunOptions& options);

    // "[1]" followed by the simulations and the job limit.
    std::string encodeConfig() override;
    bool decodeConfig(const std::string& text) override;
    // Refuses numbers a run would not take.
    std::string checkConfig(const std::string& text) override;

private:
    RunOptions& options_;
};
