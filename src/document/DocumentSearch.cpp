/*
 * Runs the document's searches over the tree. A text starting with ":" goes to the logic
 * expression search; any other text is split into keywords by KeywordSearch and matched against
 * each node's comment. search() steps through the nodes in preorder from the current node and goes
 * to the first hit. count() tallies the hits over the whole tree and shows the number. Both trim
 * the text first and give up without a message on an empty one.
 */
#include "document/DocumentSearch.h"

#include "base/Numbers.h"
#include "document/CBaseEditorDoc.h"
#include "document/CommandIds.h"
#include "document/DocumentCommands.h"
#include "document/Preorder.h"

DocumentSearch::DocumentSearch(CBaseEditorDoc& document)
    : document_(document)
    , expressions_(document)
{
}

std::optional<std::string> DocumentSearch::search(std::string_view text, bool forward)
{
    text = trimBlanks(text);
    if (text.empty())
        return std::nullopt;
    if (text.front() == ':') {
        // The ":" is dropped before the expression reaches the expression search.
        const LogicExpressionSearch::Outcome outcome = expressions_.searchExpression(text.substr(1), forward);
        // When the outcome reports handled, the user only hears a beep; otherwise a "Not Found!"
        // message is shown.
        if (outcome.handled)
            document_.beep();
        else
            document_.ask(
                "SearchLogicExpression", "Not Found!", MessageButtons::Ok, MessageIcon::Information);
        // The ":" is put back so that the returned text is again taken as an expression by the
        // next search.
        if (outcome.nextText)
            return ":" + *outcome.nextText;
        return std::nullopt;
    }
    if (!keywords_.prepare(text, document_.codePage()))
        return std::nullopt;
    // The walk starts at the current node's neighbour, so the current node itself is never a hit.
    // It stops at either end of the tree without wrapping round.
    const BaseNode* current = document_.current();
    for (BaseNode* node = forward ? preorderNext(current) : preorderPrevious(current); node;
         node = forward ? preorderNext(node) : preorderPrevious(node)) {
        if (keywords_.matches(node->comment.view())) {
            document_.goToNode(node, true, true);
            // After the jump, the views are told the byte range of the match inside the comment.
            document_.notify(
                UpdateHint {kUpdateKeywordMatch, node, keywords_.matchStart(), keywords_.matchEnd()});
            return std::nullopt;
        }
    }
    document_.beep();
    return std::nullopt;
}

void DocumentSearch::registerCommands(DocumentCommands& commands)
{
    // There is one command per combining mode. Each toggles between its mode and kWholeText, and
    // shows as checked while its mode is active.
    for (const std::int32_t mode : {KeywordSearch::kAllKeywords, KeywordSearch::kAnyKeyword}) {
        commands.add(
            mode == KeywordSearch::kAllKeywords ? CommandId::kSearchAllKeywords
                                                : CommandId::kSearchAnyKeyword,
            [this, mode] { keywords_.toggleSearchMode(mode); },
            [this, mode] {
                return CommandState {true, keywords_.searchMode() == mode};
            });
    }
}

void DocumentSearch::count(std::string_view text)
{
    text = trimBlanks(text);
    if (text.empty())
        return;
    std::int64_t count = 0;
    if (text.front() == ':') {
        count = expressions_.countExpression(text.substr(1));
        // A negative count from the expression search ends the count without a message.
        if (count < 0)
            return;
    } else {
        if (!keywords_.prepare(text, document_.codePage()))
            return;
        // Unlike search(), the count starts at the root and includes it.
        for (const BaseNode* node = document_.root(); node; node = preorderNext(node))
            if (keywords_.matches(node->comment.view()))
                ++count;
    }
    document_.ask("count number", "Number of nodes include keywords = " + formatInt(count),
        MessageButtons::Ok, MessageIcon::Information);
}
