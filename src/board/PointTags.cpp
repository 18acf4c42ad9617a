#include "board/PointTags.h"

#include "record/MarkTags.h"
#include "record/SgfPoint.h"
#include "record/TagTable.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kPointLists[]
    = {"AB", "AE", "AW", "CR", "DD", "MA", "SL", "SQ", "TB", "TR", "TW", "VW"};
constexpr const char* kComposed[] = {"AR", "LB", "LN"};
constexpr const char* kMarkLists[] = {"BG", "SYM"};

class PointRewriter {
public:
    PointRewriter(int boardSize, const PointMap& map)
        : boardSize_(boardSize)
        , map_(map)
    {
    }

    // The point's new letters; nothing when it left the board; the text
    // itself when it names no point.
    std::optional<std::string> filePoint(std::string_view text) const
    {
        auto point = parseSgfPoint(text, boardSize_);
        if (!point)
            return std::string(text);
        auto moved = map_(BoardPoint {point->x, point->y});
        if (!moved)
            return std::nullopt;
        return sgfPointLetters(moved->x, moved->y);
    }

    // One value of a point list, its points one by one: the images of a
    // rectangle's corners are not always its upper left and lower right
    // corners, as FF[4] has them, and the reader expands rectangles anyway.
    // A point already in kept is not listed twice; a value that names no
    // point is kept as it is.
    void listValue(std::string_view value, std::vector<std::string>& kept) const
    {
        const std::vector<BoardPoint> points = parsePointList(value, boardSize_);
        if (points.empty()) {
            kept.emplace_back(value);
            return;
        }
        for (BoardPoint point : points) {
            auto moved = map_(point);
            if (!moved)
                continue;
            std::string letters = sgfPointLetters(moved->x, moved->y);
            if (std::find(kept.begin(), kept.end(), letters) == kept.end())
                kept.push_back(std::move(letters));
        }
    }

    // LB[pt:text], AR[pt:pt], LN[pt:pt].
    std::optional<std::string> composedValue(std::string_view id, std::string_view value) const
    {
        const std::size_t colon = value.find(':');
        if (colon == std::string_view::npos)
            return std::string(value);
        auto first = filePoint(value.substr(0, colon));
        if (!first)
            return std::nullopt;
        if (id == "LB")
            return *first + std::string(value.substr(colon));
        auto second = filePoint(value.substr(colon + 1));
        if (!second)
            return std::nullopt;
        return *first + ":" + *second;
    }

    // A comma-separated SYM/BG point list ("A" + x, "A" + y).
    std::string markList(std::string_view list) const
    {
        std::string rewritten;
        bool first = true;
        for (;;) {
            const std::size_t comma = list.find(',');
            const std::string_view item = list.substr(0, comma);
            std::optional<std::string> text {std::string(item)};
            if (auto point = parseMarkPoint(item)) {
                auto moved = map_(BoardPoint {point->x, point->y});
                text = moved ? std::optional(markPoint(moved->x, moved->y)) : std::nullopt;
            }
            if (text) {
                if (!first)
                    rewritten += ',';
                rewritten += *text;
                first = false;
            }
            if (comma == std::string_view::npos)
                return rewritten;
            list.remove_prefix(comma + 1);
        }
    }

private:
    int boardSize_;
    const PointMap& map_;
};

template <typename Ids> bool holdsAny(std::string_view tagText, const Ids& ids)
{
    return std::any_of(std::begin(ids), std::end(ids),
        [&](const char* id) { return tagText.find(std::string(id) + "[") != std::string_view::npos; });
}

} // namespace

void mapPointTags(BaseNode* node, int boardSize, const PointMap& map)
{
    const std::string_view text = node->tagText.view();
    if (!holdsAny(text, kPointLists) && !holdsAny(text, kComposed) && !holdsAny(text, kMarkLists))
        return;
    const PointRewriter rewriter(boardSize, map);
    TagTable& tags = bindTags(node);
    for (const char* id : kPointLists) {
        if (std::vector<std::string>* values = tags.peek(id) ? tags.values(id) : nullptr) {
            std::vector<std::string> kept;
            for (const std::string& value : *values)
                rewriter.listValue(value, kept);
            *values = std::move(kept);
        }
    }
    for (const char* id : kComposed) {
        if (std::vector<std::string>* values = tags.peek(id) ? tags.values(id) : nullptr) {
            std::vector<std::string> kept;
            for (const std::string& value : *values)
                if (auto moved = rewriter.composedValue(id, value))
                    kept.push_back(std::move(*moved));
            *values = std::move(kept);
        }
    }
    for (const char* id : kMarkLists) {
        if (std::vector<std::string>* values = tags.peek(id) ? tags.values(id) : nullptr)
            for (std::size_t i = 1; i < values->size(); i += 2)
                (*values)[i] = rewriter.markList((*values)[i]);
    }
    // A property whose every point left the board goes with them: a
    // property without values cannot be written.
    for (const char* id : kPointLists)
        if (const auto* values = tags.peek(id); values && values->empty())
            tags.remove(id);
    for (const char* id : kComposed)
        if (const auto* values = tags.peek(id); values && values->empty())
            tags.remove(id);
    commitTags();
    unbindTags(false);
}
