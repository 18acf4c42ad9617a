#include "document/DocumentSearch.h"

#include "base/Numbers.h"
#include "document/CBaseEditorDoc.h"
#include "document/Preorder.h"

DocumentSearch::DocumentSearch(CBaseEditorDoc& document)
    : document_(document)
    , expressions_(document)
{
}

std::string DocumentSearch::searchText() const
{
    DocumentHost* host = document_.host();
    return host ? std::string(trimBlanks(host->searchText())) : std::string();
}

void DocumentSearch::search(bool forward)
{
    const std::string text = searchText();
    if (text.empty())
        return;
    if (text.front() == ':') {
        if (expressions_.searchExpression(std::string_view(text).substr(1), forward))
            document_.beep();
        else
            document_.ask(
                "SearchLogicExpression", "Not Found!", MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    if (!keywords_.prepare(text, document_.codePage()))
        return;
    const BaseNode* current = document_.current();
    for (BaseNode* node = forward ? preorderNext(current) : preorderPrevious(current); node;
         node = forward ? preorderNext(node) : preorderPrevious(node)) {
        if (keywords_.matches(node->comment.view())) {
            document_.goToNode(node, true, true);
            document_.notify(
                UpdateHint {kUpdateKeywordMatch, node, keywords_.matchStart(), keywords_.matchEnd()});
            return;
        }
    }
    document_.beep();
}

void DocumentSearch::count()
{
    const std::string text = searchText();
    if (text.empty())
        return;
    std::int64_t count = 0;
    if (text.front() == ':') {
        count = expressions_.countExpression(std::string_view(text).substr(1));
        if (count < 0)
            return;
    } else {
        if (!keywords_.prepare(text, document_.codePage()))
            return;
        for (const BaseNode* node = document_.root(); node; node = preorderNext(node))
            if (keywords_.matches(node->comment.view()))
                ++count;
    }
    document_.ask("count number", "Number of nodes include keywords = " + formatInt(count),
        MessageButtons::Ok, MessageIcon::Information);
}
