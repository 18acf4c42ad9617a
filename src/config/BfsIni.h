#pragma once

#include "config/BaseIniParser.h"
#include "config/ReplayConfigProvider.h"

#include <filesystem>
#include <string>

class IniFieldList;
class ProviderFields;

// "Bfs.ini": parameters of the best-first and proof-number job-level search,
// kept per parameter set in the section "Parameter-" + set name. The set is
// "Base" at creation; the Go document switches it to "Go". Provider "BFS".
class BfsIni : public BaseIniParser, public ReplayConfigProvider {
public:
    static constexpr const char* kFileName = "Bfs.ini";
    static constexpr const char* kProviderName = "BFS";

    // Reads the "Base" set from folder/"Bfs.ini".
    explicit BfsIni(const std::filesystem::path& folder);
    // Saves to the current set's section.
    ~BfsIni() override;

    // Writes the six keys to the current set's section.
    bool save();
    // Saves the current values to the current section (even when unchanged),
    // then makes "Parameter-" + name current and reads the six keys from it.
    void selectParameterSet(const std::string& name);
    const std::string& parameterSetName() const { return parameterSetName_; }

    // Fields: set name, "Max Cores", "Node Limit", "Delayed Expand Nodes",
    // "App Name", "App Version", "Sleep Timer".
    std::string encodeConfig() override;
    // Selects the text's set (saving the current one), then takes the six
    // values from the text; they reach the file at the next save.
    bool decodeConfig(const std::string& text) override;
    // Refuses a set name that is not a plain name (letters, digits, "_",
    // "-", "." and at most 64 of them): it becomes a section of the file.
    std::string checkConfig(const std::string& text) override;

    // One member per key, read when the object is created; keys, defaults and
    // write order are listed in fields().
    int maxCores {}; // -1: unlimited
    int nodeLimit {};
    int delayedExpandNodes {};
    std::string appName;
    std::string appVersion;
    int sleepTimer {};

private:
    IniFieldList fields();
    // The provider text's fields, the set name bound to setName.
    ProviderFields providerFields(std::string& setName);

    std::string parameterSetName_ = "Base";
};
