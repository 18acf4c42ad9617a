/*
 * Builds a node's listener information from the statistics of the edge into it, putting four
 * derived rows in front of the raw columns.
 */
#include "replay/ReplayNodeInformation.h"

#include "base/Numbers.h"
#include "joblevel/framework/CommonBfsModules.h"

namespace job_level {

namespace {

std::string columnValue(const NodeInformationList& statistics, const char* column)
{
    // The first column with that name wins; a missing column gives an empty text.
    for (const auto& [name, value] : statistics) {
        if (name == column)
            return value;
    }
    return {};
}

std::string winnerText(const std::string& winValue)
{
    switch (leadingInt(winValue)) {
    case 1:
        return "Black Win";
    case 2:
        return "White Win";
    default:
        return "Unknown";
    }
}

} // namespace

NodeInformationList nodeInformationOf(framework::CommonBfsModules& search, BaseNode* node)
{
    // A null node counts as key 0, so it too yields an empty list.
    const std::uint64_t key = node ? search.key(node) : 0;
    if (key == 0)
        return {};
    NodeInformationList statistics = search.handler().describeNode(search.edgeInto(node));
    NodeInformationList information {
        {"Win Rate", columnValue(statistics, "WinRate")},
        {"Visits#", columnValue(statistics, "MoveCount")},
        {"Win Value", winnerText(columnValue(statistics, "WinValue"))},
        {"Hashkey", formatUnsigned(key)},
    };
    // The raw columns follow, so WinRate and MoveCount appear twice, under both their own and the
    // derived names.
    information.insert(information.end(), statistics.begin(), statistics.end());
    return information;
}

} // namespace job_level
