#pragma once

#include "record/Node.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

// The values of a logic expression's evaluation stack.
struct OperationalBaseNodeResult {
    const BaseNode* node = nullptr;
};
// Named texts that stand in for a node when an expression is evaluated over
// something other than the game tree (a worker's fields): a TAGNAME term
// reads the value of that name as one text.
using VariableTable = std::map<std::string, std::string>;
struct OperationalMapResult {
    const VariableTable* table = nullptr;
};
struct OperationalBooleanResult {
    bool value = false;
};
struct OperationalStringResult {
    std::string value;
};
struct OperationalStringVectorResult {
    std::vector<std::string> values;
};

// std::monostate is "no value": what an operation yields for a kind of
// operand it does not handle. It is pushed like any other value and only
// makes the node not match.
using OperationalResult = std::variant<std::monostate, OperationalBaseNodeResult, OperationalMapResult,
    OperationalBooleanResult, OperationalStringResult, OperationalStringVectorResult>;

inline const OperationalBooleanResult* asBoolean(const OperationalResult& result)
{
    return std::get_if<OperationalBooleanResult>(&result);
}
inline const OperationalStringResult* asString(const OperationalResult& result)
{
    return std::get_if<OperationalStringResult>(&result);
}
inline const OperationalStringVectorResult* asStringVector(const OperationalResult& result)
{
    return std::get_if<OperationalStringVectorResult>(&result);
}
