/*
 * Keeps the name-to-provider registry in step with provider lifetimes.
 */
#include "config/ReplayConfigProvider.h"

ReplayConfigProvider::ReplayConfigProvider(std::string name)
    : name_(std::move(name))
{
    configProviders()[name_] = this;
}

ReplayConfigProvider::~ReplayConfigProvider()
{
    auto& providers = configProviders();
    auto found = providers.find(name_);
    // A later provider with the same name replaces this one's entry, so only an entry that still
    // points here is removed.
    if (found != providers.end() && found->second == this)
        providers.erase(found);
}

std::string ReplayConfigProvider::checkConfig(const std::string&)
{
    return {};
}

std::map<std::string, ReplayConfigProvider*>& configProviders()
{
    static std::map<std::string, ReplayConfigProvider*> providers;
    return providers;
}
