/*
 * Turns an engine result line into a QorResult: the colour letter, a two-letter point, then
 * optional bracketed tags. The tag reader, bitmap reader and loop parser feed parseQorResult, and
 * any malformed part rejects the whole line.
 */
#include "joblevel/QorResult.h"

#include "base/Numbers.h"
#include "joblevel/GoBitmap.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace job_level {

namespace {

constexpr int kBoardSize = 7;

// "@" marks a pass; only "A" to "G" are on the board.
std::optional<int> coordinate(char letter)
{
    if (letter == '@')
        return -1;
    if (letter >= 'A' && letter < 'A' + kBoardSize)
        return letter - 'A';
    return std::nullopt;
}

// The value of the tag: the text between the first "[" after its name and
// the next "]". The name must not be the end of a longer name.
std::optional<std::string_view> tagValue(std::string_view text, std::string_view name)
{
    for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        // A match right after an uppercase letter or "_" is skipped, so "WIN" would not be found
        // inside "CWIN"; digits or lowercase letters before it do not block.
        if (at > 0 && ((text[at - 1] >= 'A' && text[at - 1] <= 'Z') || text[at - 1] == '_'))
            continue;
        std::size_t open = text.find('[', at + name.size());
        if (open == std::string_view::npos)
            return std::nullopt;
        std::size_t close = text.find(']', open + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        return text.substr(open + 1, close - open - 1);
    }
    return std::nullopt;
}

// An absent tag leaves into unchanged and succeeds; a tag present with a bad number fails.
bool readBitmap(std::string_view text, std::string_view name, std::optional<std::uint64_t>& into)
{
    std::optional<std::string_view> value = tagValue(text, name);
    if (!value)
        return true;
    into = parseBitmap(*value);
    return into.has_value();
}

std::optional<BoardPoint> loopPoint(std::string_view token)
{
    std::optional<int> x = coordinate(token[0]);
    std::optional<int> y = coordinate(token[1]);
    // Both letters must be "@" or both on the board, so "@C" is rejected.
    if (!x || !y || (*x < 0) != (*y < 0))
        return std::nullopt;
    return *x < 0 ? kPassPoint : BoardPoint {*x, *y};
}

// "CDDE3;AB1": each loop is points of two letters followed by its depth.
std::optional<std::vector<QorLoop>> parseLoops(std::string_view text)
{
    std::vector<QorLoop> loops;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view part = text.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        QorLoop loop;
        std::size_t at = 0;
        while (at + 1 < part.size() && part[at] >= '@' && part[at] <= 'Z') {
            std::optional<BoardPoint> point = loopPoint(part.substr(at, 2));
            if (!point)
                return std::nullopt;
            loop.points.push_back(*point);
            at += 2;
        }
        std::optional<std::int64_t> depth = parseInt(part.substr(at));
        if (loop.points.empty() || !depth || *depth < 0 || *depth > 1'000'000)
            return std::nullopt;
        loop.depth = static_cast<int>(*depth);
        loops.push_back(std::move(loop));
    }
    std::stable_sort(
        loops.begin(), loops.end(), [](const QorLoop& a, const QorLoop& b) { return a.depth < b.depth; });
    return loops;
}

} // namespace

// For White (colour 1), "1" gives 2 and "2" gives 1; for Black, "1" gives 1.
int winValueOf(std::string_view text, int colour)
{
    if (text == "0")
        return 0;
    const bool white = colour == 1;
    return white == (text == "1") ? 2 : 1;
}

std::optional<QorResult> parseQorResult(std::string_view text)
{
    // The second character is not checked; the point is always read from characters 2 and 3.
    if (text.size() < 4 || (text[0] != 'B' && text[0] != 'W'))
        return std::nullopt;
    QorResult result;
    result.colour = text[0] == 'W' ? 1 : 0;
    std::optional<BoardPoint> point = loopPoint(text.substr(2, 2));
    if (!point)
        return std::nullopt;
    result.point = *point;
    const std::string_view tags = text.substr(4);
    if (std::optional<std::string_view> value = tagValue(tags, "WR")) {
        std::optional<double> winRate = parseDouble(*value);
        if (!winRate || !std::isfinite(*winRate))
            return std::nullopt;
        result.winRate = std::clamp(*winRate, 0.0, 1.0);
    }
    if (std::optional<std::string_view> value = tagValue(tags, "LAST"))
        result.last = *value != "0";
    if (std::optional<std::string_view> value = tagValue(tags, "CWIN"))
        result.childValue = winValueOf(*value, result.colour);
    // The job's position is the other side's move: its value reads by the
    // other colour.
    if (std::optional<std::string_view> value = tagValue(tags, "RWIN"))
        result.rootValue = winValueOf(*value, 1 - result.colour);
    if (!readBitmap(tags, "CLEGALBITMAP", result.childLegal)
        || !readBitmap(tags, "RLEGALBITMAP", result.resultLegal)
        || !readBitmap(tags, "RRZONEBITMAP", result.rootZone)
        || !readBitmap(tags, "CRZONEBITMAP", result.childZone))
        return std::nullopt;
    if (std::optional<std::string_view> value = tagValue(tags, "LOOP")) {
        std::optional<std::vector<QorLoop>> loops = parseLoops(*value);
        if (!loops)
            return std::nullopt;
        result.loops = std::move(*loops);
    }
    result.twin = tags.find("TWIN[TRUE]") != std::string_view::npos;
    return result;
}

} // namespace job_level
