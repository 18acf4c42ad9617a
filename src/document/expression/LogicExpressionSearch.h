#pragma once

#include "document/expression/LogicExpression.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CBaseEditorDoc;

// The logic-expression search of the document: compiles the search text
// after ":", reports a malformed expression, and walks the tree from the
// current node (or, with an iterator, through the nodes in the order of
// their numbers) to the next match; counts matches over the whole tree.
class LogicExpressionSearch {
public:
    // document owns the search and outlives it.
    explicit LogicExpressionSearch(CBaseEditorDoc& document);

    struct Outcome {
        // A node was found, the user cancelled, or a message about the
        // expression was shown; false means nothing matched.
        bool handled = false;
        // After a hit of an expression with an iterator: the text with the
        // iterator's number moved on to the hit's.
        std::optional<std::string> nextText;
    };
    // Goes to the next (or previous) node that matches the expression text.
    Outcome searchExpression(std::string_view text, bool forward);
    // The number of matching nodes of the whole tree, root included, or -1
    // when a message was shown instead.
    std::int64_t countExpression(std::string_view text);

    const LogicExpression& expression() const { return expression_; }

private:
    bool compileFor(std::string_view text, const BaseNode& reference, const char* caption);
    // The first match from node on (node included) in the direction, or null.
    BaseNode* scan(BaseNode* node, bool forward);
    // The next text (see Outcome) after a hit, nothing when none.
    std::optional<std::string> iteratorSearch(std::string_view text, bool forward);
    // Every node that carries an iterator number, by number, in preorder.
    std::map<std::int64_t, std::vector<BaseNode*>> iteratorIndex() const;
    // Goes to node, the hit of the iterator at number; returns the next text.
    std::string showHit(BaseNode* node, std::int64_t number, std::string_view text);
    void reportDivisionsByZero(const char* caption);

    CBaseEditorDoc& document_;
    LogicExpression expression_;
};
