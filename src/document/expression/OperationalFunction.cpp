/*
 * Marks a term malformed; only a non-empty message replaces the format message.
 */
#include "document/expression/OperationalFunction.h"

void OperationalFunction::invalidate(std::string message)
{
    valid_ = false;
    if (!message.empty())
        message_ = std::move(message);
}
