#pragma once

// The debug console for code that also uses Qt: DebugConsole.h has a member
// named emit, which Qt defines away as a keyword macro.
#pragma push_macro("emit")
#undef emit
#include "base/DebugConsole.h"
#pragma pop_macro("emit")
