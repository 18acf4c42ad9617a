/*
 * Converts, merges and checks the text forms that loop and graph-history data take. A loop list is
 * a series of unsigned keys, each ended by ";"; parsing drops duplicates and writing gives back
 * text the parser reads. mergeLoopList joins the current and reported lists with an optional base
 * key, and planLoopRecord derives from a point count and a depth the range of prefixes to record.
 */
#include "joblevel/LoopRecords.h"

#include "base/DebugConsole.h"
#include "base/Numbers.h"

#include <algorithm>

namespace job_level {

std::vector<std::uint64_t> parseLoopList(std::string_view text)
{
    std::vector<std::uint64_t> keys;
    // Each piece runs up to the next ";" or to the end of the text. An empty piece stops the
    // parse, so "1;;2;" gives only 1, and "3;x;3;4" gives 3 and 4, with the unreadable piece and
    // the repeated key skipped.
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(';'), text.size());
        const std::string_view piece = text.substr(0, end);
        if (piece.empty())
            break;
        const auto key = parseUnsigned(piece);
        if (key && std::find(keys.begin(), keys.end(), *key) == keys.end())
            keys.push_back(*key);
        // min keeps the step inside the text when the last piece has no ";" after it.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return keys;
}

std::string writeLoopList(const std::vector<std::uint64_t>& keys)
{
    std::string text;
    // Every key is followed by ";", the last one included, so {1, 2} becomes "1;2;".
    for (std::uint64_t key : keys)
        text += formatUnsigned(key) + ";";
    return text;
}

std::vector<std::uint64_t> mergeLoopList(const std::vector<std::uint64_t>& current,
    const std::vector<std::uint64_t>& reported, std::optional<std::uint64_t> baseKey)
{
    std::vector<std::uint64_t> merged;
    auto add = [&](std::uint64_t key) {
        if (std::find(merged.begin(), merged.end(), key) == merged.end())
            merged.push_back(key);
    };
    // Current keys that were also reported are added later, in the reported order: current {1, 2,
    // 3}, reported {3, 1} and base 7 give {2, 3, 1, 7}.
    for (std::uint64_t key : current)
        if (std::find(reported.begin(), reported.end(), key) == reported.end())
            add(key);
    for (std::uint64_t key : reported)
        add(key);
    if (baseKey)
        add(*baseKey);
    return merged;
}

std::optional<LoopRecordPlan> planLoopRecord(int points, int depth, int childValue, bool startsWithChildMove)
{
    // No plan is made for fewer than two points or for a child value of 0.
    if (points == 1 || points < 1 || childValue == 0)
        return std::nullopt;
    LoopRecordPlan plan;
    plan.deepenChild = depth >= points - 1;
    // Positions after i + 1 points for i = max(0, m - a - 1) .. m - 2.
    plan.firstPrefix = std::max(0, points - depth - 1) + 1;
    plan.lastPrefix = points - 1;
    plan.childIsTarget = startsWithChildMove;
    plan.addBaseKey = startsWithChildMove && plan.deepenChild;
    return plan;
}

std::vector<GraphHistoryRecord> parseGraphHistoryRecords(std::string_view text)
{
    std::vector<GraphHistoryRecord> records;
    while (!text.empty()) {
        const std::size_t close = text.find('}');
        // body leaves out both braces; "{a;b;c;d}" yields the fields "a;b", "c" and "d".
        const std::string_view body = close == std::string_view::npos ? text : text.substr(1, close - 1);
        // Fields are split from the right: the argument holds the ";" of
        // its PATH, the premises and the rest hold none.
        const std::size_t last = body.rfind(';');
        const std::size_t middle = last == std::string_view::npos || last == 0 ? std::string_view::npos
                                                                               : body.rfind(';', last - 1);
        // A record that does not start with "{", has no "}" or holds fewer than two ";" ends the
        // parse, and the records read before it are kept.
        if (text.front() != '{' || close == std::string_view::npos || middle == std::string_view::npos) {
            debugConsole() << "Graph-history record \"" << std::string(text.substr(0, 80))
                           << "\" cannot be read; the records end here.\r\n";
            break;
        }
        records.push_back({std::string(body.substr(0, middle)),
            std::string(body.substr(middle + 1, last - middle - 1)), std::string(body.substr(last + 1))});
        text.remove_prefix(close + 1);
    }
    return records;
}

bool isEngineJobArgument(std::string_view argument)
{
    constexpr std::string_view prefix = "-mode jlmcts -conf_str ";
    // Something must follow the prefix, and every character after it must be a visible ASCII
    // character other than a quote or a backslash, so the configuration string is one token with
    // no spaces.
    if (argument.substr(0, prefix.size()) != prefix || argument.size() == prefix.size())
        return false;
    return std::all_of(argument.begin() + static_cast<std::ptrdiff_t>(prefix.size()), argument.end(),
        [](char c) { return c > ' ' && c < 0x7F && c != '"' && c != '\'' && c != '\\'; });
}

} // namespace job_level
