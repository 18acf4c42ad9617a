/*
 * Prints the caption and text to standard error, passes them to the handler last installed (if
 * any), then aborts the process.
 */
#include "base/Fatal.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
std::atomic<FatalErrorHandler> currentHandler {nullptr};
}

void fatalError(const std::string& caption, const std::string& text)
{
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    if (auto handler = currentHandler.load())
        handler(caption, text);
    std::abort();
}

void setFatalErrorHandler(FatalErrorHandler handler)
{
    currentHandler.store(handler);
}
