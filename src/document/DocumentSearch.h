#pragma once

#include "document/KeywordSearch.h"
#include "document/expression/LogicExpressionSearch.h"

#include <optional>
#include <string>
#include <string_view>

class CBaseEditorDoc;
class DocumentCommands;

// The searches of the document. A search text (in the record's code page,
// blanks around it ignored) is a logic expression when it starts with ":",
// otherwise keywords matched against the nodes' comments in the search mode.
// An empty text searches nothing.
class DocumentSearch {
public:
    // document owns the search and outlives it.
    explicit DocumentSearch(CBaseEditorDoc& document);

    // Goes to the next (previous) node in preorder that matches text; beeps
    // when there is none. After a hit of an expression with an iterator,
    // returns the text with the iterator's number moved on to the hit's,
    // for the next search to go on from there.
    std::optional<std::string> search(std::string_view text, bool forward);
    // Shows the number of matching nodes of the whole tree.
    void count(std::string_view text);

    // Adds the commands that choose how keywords combine
    // (kSearchAllKeywords, kSearchAnyKeyword) to commands.
    void registerCommands(DocumentCommands& commands);

    KeywordSearch& keywords() { return keywords_; }
    const KeywordSearch& keywords() const { return keywords_; }
    const LogicExpressionSearch& expressions() const { return expressions_; }

private:
    CBaseEditorDoc& document_;
    KeywordSearch keywords_;
    LogicExpressionSearch expressions_;
};
