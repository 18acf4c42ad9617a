#pragma once

#include <optional>
#include <string>
#include <string_view>

// Conversions of numbers in settings files and provider texts. None depends
// on the process locale.

// The int rule of the settings files: an optional sign and the decimal digits
// that follow, up to the first other character; no digits give 0. Leading
// blanks are skipped; values beyond the int range are clamped.
int iniIntFromText(std::string_view text);

// The longest leading part of text (after blanks) that forms a decimal
// floating-point number: sign, digits, optional point and digits, optional
// exponent. Nothing when text does not start with such a number or its value
// lies outside the range of a double.
std::optional<double> leadingDecimal(std::string_view text);

// A real as the settings files store it: six digits after the point ("0.300000").
std::string iniRealText(double value);

// A real in its shortest form with at most six significant digits ("0.3", "1e-07").
std::string shortRealText(double value);

// The text of a cached number: a whole number that fits a signed 64-bit
// integer as its digits ("30"), anything else as shortRealText.
std::string cachedNumberText(double value);

// A real truncated toward zero and clamped to the int range; NaN gives 0.
int truncateToInt(double value);
