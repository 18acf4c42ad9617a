#pragma once

#include "grid/JobDescription.h"

#include <string>
#include <variant>

// A hand-made job line: program name, version and priority separated by
// blanks, then the argument (the rest of the line, blanks kept). The job
// takes one core, is not abortable and has no times. Otherwise the error
// text to show: "wrong format: [LINE]" or "priority error!".
std::variant<tarn::client::JobDescription, std::string> parseJobCommandLine(const std::string& line);

// The state texts of the command-line windows: "Waiting...", "Submit Done",
// … "Job Abort", "unknown" for any other value.
const char* jobCommandStateText(std::int32_t state);
