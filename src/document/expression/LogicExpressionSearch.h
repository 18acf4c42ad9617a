#pragma once

#include "document/expression/LogicExpression.h"

#include <cstdint>
#include <map>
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

    // Goes to the next (or previous) matching node. Returns true when the
    // search is handled: a node was found, the user cancelled, or a
    // message about the expression was shown. False means not found.
    bool searchExpression(std::string_view text, bool forward);
    // The number of matching nodes of the whole tree, root included, or -1
    // when a message was shown instead.
    std::int64_t countExpression(std::string_view text);

    const LogicExpression& expression() const { return expression_; }

private:
    bool compileFor(std::string_view text, const BaseNode& reference, const char* caption);
    // The first match from node on (node included) in the direction, or null.
    BaseNode* scan(BaseNode* node, bool forward);
    bool iteratorSearch(bool forward);
    // Every node that carries an iterator number, by number, in preorder.
    std::map<std::int64_t, std::vector<BaseNode*>> iteratorIndex() const;
    void showHit(BaseNode* node, std::int64_t number);
    void reportDivisionsByZero(const char* caption);

    CBaseEditorDoc& document_;
    LogicExpression expression_;
};
