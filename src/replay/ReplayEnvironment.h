#pragma once

#include <optional>
#include <string>
#include <string_view>

class BaseNode;

namespace job_level {

struct ReplayMode;

// What a logged run was started with, saved in its log's JobInfo row and
// checked when the log is replayed.
struct ReplayEnvironment {
    // The name of the best-first search's parameter set ("Base", "Go").
    std::string gameType;
    // The document's game tree as SGF.
    std::string sgfData;
    // "MODE:" and the record root's JLALG value, " ROOT:" and where the
    // run's root stands in the record (ReplayNodePath.h), then " KEY:TEXT"
    // for every settings provider in name order.
    std::string arguments;

    friend bool operator==(const ReplayEnvironment&, const ReplayEnvironment&) = default;
};

// The environment of a run at runRoot from its record and the live
// settings. std::invalid_argument "JLALG not found! UCT or PNS?" when the
// record's root has no JLALG property.
ReplayEnvironment gatherEnvironment(BaseNode& runRoot);

// Compares a logged environment with the current one, writing warnings for
// differences that may be harmless; std::invalid_argument
// "verifyLogInfo: environment mismatch" for one that is not.
void verifyEnvironment(const ReplayEnvironment& current, const ReplayEnvironment& logged);

// The head of an SGF node text: up to and including its first "]"; empty
// when there is no "[" after the first character or no "]".
std::string_view sgfNodeHead(std::string_view node);

// The value of the first KEY:VALUE token of a log's Arguments with the key.
std::optional<std::string> argumentValue(std::string_view arguments, std::string_view key);

// Applies the settings saved in a log's Arguments: the MODE token gives the
// returned target mode, every KEY:TEXT token but MODE and ROOT is decoded by
// the settings provider of that name once the provider accepts it. Each
// applied or refused token is reported on the replay output.
std::optional<ReplayMode> restoreSettings(const std::string& arguments);

} // namespace job_level
