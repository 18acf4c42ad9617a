#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Number texts for files, SQL and the wire. None of these depend on the process
// locale (the GUI toolkit sets it from the environment, and a "," decimal point
// must never reach a file).

std::string formatInt(std::int64_t value);
std::string formatUnsigned(std::uint64_t value);

// Shortest text that reads back as the same double ("0.5", "1e-07").
std::string formatDouble(double value);

// Fixed notation with the given number of decimals, as printf("%.*f") in the C locale.
std::string formatFixed(double value, int decimals);

// The whole text must be a number (no spaces, no trailing characters).
std::optional<std::int64_t> parseInt(std::string_view text);
std::optional<std::uint64_t> parseUnsigned(std::string_view text);
std::optional<double> parseDouble(std::string_view text);

// atoi/atof-style: skips leading white space, reads an optional sign and the
// longest number prefix, ignores what follows; 0 when there is no number.
// Out-of-range integers saturate.
std::int64_t leadingInt(std::string_view text);
double leadingDouble(std::string_view text);
