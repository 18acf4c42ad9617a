#pragma once

#include "record/TagInterpreter.h"

#include <string_view>

// The tag interpreter registered for an identifier, or the default one:
// AP, CA, FF, GM and SZ are described by the root tag interpreter, LM and
// RZ (bit boards) by the Go bit-board interpreter.
const BaseTagInterpreter& tagInterpreterFor(std::string_view id);
