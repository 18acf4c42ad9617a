/*
 * Saves the simulations and job limit of the bound RunOptions as replay settings, and writes them
 * back into those options when a log is read.
 */
#include "app/cli/RunSettingsProvider.h"

#include "config/ProviderFields.h"

RunSettingsProvider::RunSettingsProvider(RunOptions& options)
    : ReplayConfigProvider(kProviderName)
    , options_(options)
{
}

std::string RunSettingsProvider::encodeConfig()
{
    return ProviderFields().add(options_.simulations).add(options_.jobs).encode();
}

bool RunSettingsProvider::decodeConfig(const std::string& text)
{
    // Checking first leaves options_ unchanged when the text is unreadable or out of range,
    // because checkConfig decodes into locals.
    if (!checkConfig(text).empty())
        return false;
    return ProviderFields().add(options_.simulations).add(options_.jobs).decode(text);
}

std::string RunSettingsProvider::checkConfig(const std::string& text)
{
    int simulations = 0;
    int jobs = 0;
    if (!ProviderFields().add(simulations).add(jobs).decode(text))
        return "unreadable settings";
    // A job limit of 0 is allowed (no limit), but at least one simulation is required.
    if (simulations < 1 || simulations > 1'000'000'000 || jobs < 0 || jobs > 1'000'000'000)
        return "simulations or job limit out of range";
    return {};
}
