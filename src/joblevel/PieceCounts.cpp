/*
 * Builds, reads, writes, merges and compares the bracketed piece-count lists that the
 * graph-history checks keep per position. Text lists are read into PieceCount vectors by
 * readPieceCounts, combined or tested there, and written back by writePieceCounts or reduced to a
 * sorted set of texts. A malformed bracket only drops that record, while text that does not start
 * a bracket stops the reading. Both tests take the first record of the list that has the premise's
 * D as its partner.
 */
#include "joblevel/PieceCounts.h"

#include "base/DebugConsole.h"
#include "base/Numbers.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

namespace job_level {

namespace {

std::string_view trimmed(std::string_view text)
{
    // Only spaces and tabs are removed, so text padded with other whitespace is not trimmed.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::optional<int> intOf(std::string_view text)
{
    const auto value = parseInt(trimmed(text));
    // Anything parseInt rejects, or a value outside the int range, makes the whole record
    // unreadable.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

// The record between "(" and ")".
std::optional<PieceCount> recordOf(std::string_view inside)
{
    const std::size_t first = inside.find(',');
    // The third field takes everything after the second comma. For "-1, 10,12" the fields are
    // "-1", " 10" and "12", which give {-1, 10, 12}. Nothing checks that minSum is at most maxSum.
    const std::size_t second = first == std::string_view::npos ? first : inside.find(',', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto d = intOf(inside.substr(0, first));
    const auto low = intOf(inside.substr(first + 1, second - first - 1));
    const auto high = intOf(inside.substr(second + 1));
    if (!d || !low || !high)
        return std::nullopt;
    return PieceCount {*d, *low, *high};
}

void reportMalformed(std::string_view text)
{
    debugConsole() << "Piece count \"" << std::string(text) << "\" is malformed; it matches nothing.\r\n";
}

const PieceCount* firstWithDifference(const std::vector<PieceCount>& records, int difference)
{
    for (const PieceCount& record : records)
        if (record.difference == difference)
            return &record;
    return nullptr;
}

} // namespace

std::string pieceCountRecord(int blackStones, int whiteStones, bool blackMoved)
{
    const int sum = blackStones + whiteStones;
    // For example, 5 black and 4 white stones with Black to move give D = 5 - 4 - 1 = 0 and S = 9,
    // so the record is "(0,9,9)".
    return "(" + formatInt(blackStones - whiteStones - (blackMoved ? 1 : 0)) + "," + formatInt(sum) + ","
        + formatInt(sum) + ")";
}

std::vector<PieceCount> readPieceCounts(std::string_view list)
{
    std::vector<PieceCount> records;
    for (;;) {
        list = trimmed(list);
        if (list.empty())
            break;
        const std::size_t close = list.find(')');
        // Text that does not open a bracket ends the whole list, as in "(1,2,3) x", where reading
        // stops at "x".
        if (list.front() != '(' || close == std::string_view::npos) {
            reportMalformed(list);
            break;
        }
        if (auto record = recordOf(list.substr(1, close - 1)))
            records.push_back(*record);
        else
            reportMalformed(list.substr(0, close + 1));
        list.remove_prefix(close + 1);
    }
    return records;
}

std::string writePieceCounts(const std::vector<PieceCount>& records)
{
    std::string list;
    for (const PieceCount& record : records)
        list += "(" + formatInt(record.difference) + "," + formatInt(record.minSum) + ","
            + formatInt(record.maxSum) + ")";
    return list;
}

std::string mergePieceCounts(std::string_view a, std::string_view b)
{
    std::vector<PieceCount> merged = readPieceCounts(a);
    for (const PieceCount& record : readPieceCounts(b)) {
        // Only the first record of a with the same D is widened; later duplicates in a stay as
        // they are. For a "(0,9,9)" and b "(0,7,8)(1,5,5)", the result is "(0,7,9)(1,5,5)".
        auto same = std::find_if(merged.begin(), merged.end(),
            [&](const PieceCount& existing) { return existing.difference == record.difference; });
        if (same == merged.end()) {
            merged.push_back(record);
            continue;
        }
        same->minSum = std::min(same->minSum, record.minSum);
        same->maxSum = std::max(same->maxSum, record.maxSum);
    }
    return writePieceCounts(merged);
}

bool dspcHolds(std::string_view list, std::string_view premises)
{
    const std::vector<PieceCount> records = readPieceCounts(list);
    for (const PieceCount& premise : readPieceCounts(premises)) {
        const PieceCount* partner = firstWithDifference(records, premise.difference);
        // The ranges overlap when each one's top reaches the other's bottom. A partner of [9,12]
        // and a premise of [12,14] overlap at 12. An empty premise list gives false.
        if (partner && partner->maxSum >= premise.minSum && premise.maxSum >= partner->minSum)
            return true;
    }
    return false;
}

bool spcBeginHolds(std::string_view list, std::string_view premises)
{
    const std::vector<PieceCount> records = readPieceCounts(list);
    for (const PieceCount& premise : readPieceCounts(premises)) {
        const PieceCount* partner = firstWithDifference(records, premise.difference);
        // The premise must be a single sum equal to the partner's minimum. Premise (0,9,9) against
        // partner (0,9,12) passes, and (0,9,10) fails. An empty premise list gives true.
        if (partner && (premise.minSum != premise.maxSum || partner->minSum != premise.minSum))
            return false;
    }
    return true;
}

std::string pieceCountSet(std::string_view list)
{
    std::set<std::string> texts;
    while (!list.empty()) {
        // The raw text is cut after each ")" without being parsed, so spaces or bad records count
        // as part of the piece text. The std::set drops repeats and sorts the pieces, so
        // "(1,5,5)(0,9,9)(1,5,5)" becomes "(0,9,9)(1,5,5)".
        const std::size_t close = list.find(')');
        const std::size_t end = close == std::string_view::npos ? list.size() : close + 1;
        texts.emplace(list.substr(0, end));
        list.remove_prefix(end);
    }
    std::string joined;
    for (const std::string& text : texts)
        joined += text;
    return joined;
}

} // namespace job_level
