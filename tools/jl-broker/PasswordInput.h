#pragma once

#include <optional>
#include <string>

namespace broker {

// A password typed at the terminal without echo (asked twice, both must
// agree), or the first line of standard input when that is not a terminal.
// Nothing when the input ends first or the two entries differ.
std::optional<std::string> readNewPassword(std::string& error);

} // namespace broker
