#pragma once

#include <string>

// Ends the program after a programming error. The handler (installed by the
// window layer to show a message box) is called first; then the process aborts.
using FatalErrorHandler = void (*)(const std::string& caption, const std::string& text);

[[noreturn]] void fatalError(const std::string& caption, const std::string& text);
void setFatalErrorHandler(FatalErrorHandler handler);
