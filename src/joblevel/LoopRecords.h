#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace job_level {

// Loop lists of positions (the LoopList column): the keys of positions that
// lie on loops through the position, each in unsigned decimal followed by
// ";" ("123;456;"); empty for none.

// The keys in their order. An empty piece ends the list; a piece that is
// not an unsigned 64-bit decimal is skipped; a key already read is skipped.
std::vector<std::uint64_t> parseLoopList(std::string_view text);
std::string writeLoopList(const std::vector<std::uint64_t>& keys);
// The list after a loop was recorded: the current keys that were not
// reported again, in their order, then the reported ones, then baseKey
// (when given) unless it was reported. No key twice.
std::vector<std::uint64_t> mergeLoopList(const std::vector<std::uint64_t>& current,
    const std::vector<std::uint64_t>& reported, std::optional<std::uint64_t> baseKey);

// What recording one loop of a result does. A loop of m points returns to
// the job's position after m moves played from it; its depth a tells how
// many of its positions before the return matter.
struct LoopRecordPlan {
    // The new child is moved to a deeper loop depth first.
    bool deepenChild = false;
    // Keys of the positions after the first k points of the loop, for k from
    // firstPrefix to lastPrefix.
    int firstPrefix = 0;
    int lastPrefix = 0;
    // The list changed is the child's (otherwise the job's position's).
    bool childIsTarget = false;
    // The target's base key joins its list.
    bool addBaseKey = false;
};
// Nothing for a loop of one point, or when the child's value is undecided
// (0): such loops record nothing.
std::optional<LoopRecordPlan> planLoopRecord(int points, int depth, int childValue, bool startsWithChildMove);

// One graph-history record of a winning child, "{" first ";" premises ";"
// rest "}", as the engine side writes them one after another: the start of
// a job argument that checks the child for a cycle (its PATH holds ";"), a
// piece-count list, and text in which position keys are looked up (neither
// of the last two holds ";").
struct GraphHistoryRecord {
    std::string argument;
    std::string premises;
    std::string rest;
    friend bool operator==(const GraphHistoryRecord&, const GraphHistoryRecord&) = default;
};
// The records of a GHIInfoForWinChildrenInJob text; reading stops at text
// that is not a record, with a line on the debug console.
std::vector<GraphHistoryRecord> parseGraphHistoryRecords(std::string_view text);
// A record's argument becomes the command line of an engine job: it must
// read "-mode jlmcts -conf_str " and a configuration of printable characters
// without blanks or quotes, so that text from the tables can neither add
// arguments nor reach a shell.
bool isEngineJobArgument(std::string_view argument);

} // namespace job_level
