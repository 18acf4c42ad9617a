#pragma once

#include "document/expression/OperationalResult.h"

#include <string>

// One item of a compiled logic expression, in postfix order. Constants push
// a value; functions and unary operators take one operand (or, for a node
// function, the node being evaluated); binary operators take two. Each
// object keeps the format message of its term, replaced by a more specific
// one when its term is malformed; a term whose object is not valid fails
// the compilation with that message.
class OperationalFunction {
public:
    explicit OperationalFunction(std::string message)
        : message_(std::move(message))
    {
    }
    virtual ~OperationalFunction() = default;
    OperationalFunction(const OperationalFunction&) = delete;
    OperationalFunction& operator=(const OperationalFunction&) = delete;

    // 0 for a constant, 1 for a function or a unary operator, 2 for a binary operator.
    virtual int arity() const = 0;
    // True when the function reads the node itself and takes no operand.
    virtual bool isNodeFunction() const { return false; }
    virtual OperationalResult applyBinary(const OperationalResult&, const OperationalResult&) const
    {
        return {};
    }
    // For a node function the input is an OperationalBaseNodeResult.
    virtual OperationalResult apply(const OperationalResult&) const { return {}; }
    virtual OperationalResult constantValue() const { return {}; }

    const std::string& message() const { return message_; }
    bool valid() const { return valid_; }

protected:
    // Marks the term malformed; with a message, that one replaces the format message.
    void invalidate(std::string message = {});

private:
    std::string message_;
    bool valid_ = true;
};
