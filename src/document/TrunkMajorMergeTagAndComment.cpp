/*
 * Combines a source node's tags and comment into a target node. The source's tag table is bound
 * and copied, each tag the target lacks is added with all its values, and the source's comment is
 * appended on a new line unless the target's comment already holds it as whole lines.
 */
#include "document/TrunkMajorMergeTagAndComment.h"

#include "record/TagTable.h"

bool containsLines(std::string_view text, std::string_view part)
{
    // Every occurrence is checked, not just the first: for text "abc\nab" and part "ab", the match
    // at 0 is followed by 'c' and is rejected, while the match at 4 follows '\n' and ends the
    // text, so the result is true.
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
        const std::size_t end = at + part.size();
        if ((at == 0 || text[at - 1] == '\n') && (end == text.size() || text[end] == '\n'))
            return true;
    }
    return false;
}

void TrunkMajorMergeTagAndComment::merge(BaseNode* target, BaseNode* source)
{
    // A copy: only one node's table is bound at a time.
    const TagTable sourceTags = bindTags(source);
    commitTags();
    if (!sourceTags.empty()) {
        for (const auto& entry : sourceTags.entries()) {
            // A tag the target already has is skipped as a whole, so none of the source's values
            // for it are added.
            if (hasTag(target, entry.id))
                continue;
            for (const std::string& value : entry.values)
                addTagValue(target, entry.id, value);
        }
        commitTags();
    }
    const std::string_view comment = source->comment.view();
    if (comment.empty() || containsLines(target->comment.view(), comment))
        return;
    // The separator goes in only when the target has text, so an empty target takes the source
    // comment with no leading newline.
    if (!target->comment.empty())
        target->comment += "\n";
    target->comment += comment;
}
