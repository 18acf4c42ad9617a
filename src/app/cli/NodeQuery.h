#pragma once

#include "document/KeywordSearch.h"
#include "document/expression/LogicExpression.h"

#include <cstdint>
#include <string>

// A search text of the editor's search box applied to the nodes of a
// record: keywords matched against comments, or, after ":", a logic
// expression over comments and tags.
class NodeQuery {
public:
    // keywordMode is a KeywordSearch mode. An expression is compiled and
    // checked on root (which also gives an iterator written without a
    // number its number). False with error() when the text is not usable.
    bool prepare(const std::string& text, std::int32_t keywordMode, const BaseNode& root, CodePage codePage);
    bool matches(const BaseNode& node);

    bool hasIterator() const { return isExpression_ && expression_.hasIterator(); }
    // Evaluations that divided by zero (those nodes do not match).
    std::int64_t divisionsByZero() const { return isExpression_ ? expression_.divisionsByZero() : 0; }
    const std::string& error() const { return error_; }

private:
    KeywordSearch keywords_;
    LogicExpression expression_;
    bool isExpression_ = false;
    std::string error_;
};
