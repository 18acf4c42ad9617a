#pragma once

#include "document/KeywordSearch.h"
#include "document/expression/LogicExpressionSearch.h"

#include <string>

class CBaseEditorDoc;

// The search commands of the document: the text of the main window's
// search box is a logic expression when it starts with ":", otherwise
// keywords matched against the nodes' comments in the search mode.
class DocumentSearch {
public:
    // document owns the search and outlives it.
    explicit DocumentSearch(CBaseEditorDoc& document);

    // Goes to the next (previous) node in preorder whose comment matches;
    // beeps when there is none.
    void search(bool forward);
    // Shows the number of matching nodes of the whole tree.
    void count();
    // The search text is not empty.
    bool canSearch() const { return !searchText().empty(); }

    KeywordSearch& keywords() { return keywords_; }
    const KeywordSearch& keywords() const { return keywords_; }
    const LogicExpressionSearch& expressions() const { return expressions_; }

private:
    std::string searchText() const;

    CBaseEditorDoc& document_;
    KeywordSearch keywords_;
    LogicExpressionSearch expressions_;
};
