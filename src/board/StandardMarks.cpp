/*
 * Collects a node's TR, CR, MA, SQ and LB marks as StandardMark values, reading each tag's values
 * through the tag table and keeping only points inside width by height.
 */
#include "board/StandardMarks.h"

#include "record/TagTable.h"

#include <algorithm>
#include <string_view>
#include <utility>

std::vector<StandardMark> standardMarks(const BaseNode& node, int width, int height)
{
    std::vector<StandardMark> marks;
    // With neither raw tag text nor cached tags, the node cannot hold a mark, so the tag table is
    // never consulted.
    if (node.tagText.empty() && !hasCachedTags(&node))
        return marks;
    auto onBoard = [&](BoardPoint p) { return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height; };
    const std::pair<const char*, StandardMark::Shape> shapes[] = {{"TR", StandardMark::Triangle},
        {"CR", StandardMark::Circle}, {"MA", StandardMark::Cross}, {"SQ", StandardMark::Square}};
    // Points are parsed against the larger side, so onBoard still drops points beyond the shorter
    // side of a non-square board.
    for (const auto& [id, shape] : shapes)
        for (const std::string& value : readTagValues(&node, id))
            for (const BoardPoint& point : parsePointList(value, std::max(width, height)))
                if (onBoard(point))
                    marks.push_back({shape, point, {}});
    for (const std::string& value : readTagValues(&node, "LB")) {
        // The split is at the first colon only: for "cd:A:B" the label text is "A:B".
        const std::size_t colon = value.find(':');
        if (colon == std::string::npos)
            continue;
        const auto point = parseSetupPoint(std::string_view(value).substr(0, colon), std::max(width, height));
        if (point && onBoard(*point))
            marks.push_back({StandardMark::Label, *point, value.substr(colon + 1)});
    }
    return marks;
}
