#pragma once

#include <map>
#include <string>

// A settings object whose values travel with a logged job-level run: it
// renders them as one line of text and takes them back from such a line.
// Each provider enters itself into configProviders() under its name when it is
// created and leaves when it is destroyed.
class ReplayConfigProvider {
public:
    explicit ReplayConfigProvider(std::string name);
    virtual ~ReplayConfigProvider();
    ReplayConfigProvider(const ReplayConfigProvider&) = delete;
    ReplayConfigProvider& operator=(const ReplayConfigProvider&) = delete;

    // The current values as "[1]" followed by the fields, separated by ",".
    // Not const: the fields are listed once, bound to the members for both directions.
    virtual std::string encodeConfig() = 0;
    // Applies a text made by encodeConfig. Returns false and changes nothing
    // when the text lacks a field or a field does not parse.
    virtual bool decodeConfig(const std::string& text) = 0;
    // Why a text from outside the program (a replay log) must not be given
    // to decodeConfig; empty when it may. Values that name files or settings
    // sections are checked here, before anything changes.
    virtual std::string checkConfig(const std::string& text);

    const std::string& providerName() const { return name_; }

private:
    std::string name_;
};

// The live providers by name ("BFS", "C6MCTS", "C6PNS", "GOMCTS"), walked in
// name order. The map does not own them.
std::map<std::string, ReplayConfigProvider*>& configProviders();
