/*
 * Converts numbers between settings text and values without using the process locale.
 * leadingDecimal scans the leading number and rebuilds it in the form std::from_chars reads. The
 * writers go through to_chars or the base formatters, and the int readers clamp to the int range
 * instead of overflowing.
 */
#include "config/IniNumbers.h"

#include "base/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSpace(char c)
{
    // '\t' through '\r' covers tab, newline, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

int iniIntFromText(std::string_view text)
{
    // The 64-bit value is clamped, so "99999999999" gives the largest int.
    std::int64_t value = leadingInt(text);
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::optional<double> leadingDecimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // The sign is kept apart and applied at the end, so "+2" and "-.5" both parse, the second
        // giving -0.5.
        negative = text[i] == '-';
        ++i;
    }
    // The number is rebuilt in the one form from_chars reads: digits "." digits "e" exponent.
    std::string number;
    std::size_t wholeStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    number.append(text.substr(wholeStart, i - wholeStart));
    bool hasDigits = i > wholeStart;
    if (i < text.size() && text[i] == '.') {
        std::size_t fractionStart = i + 1;
        std::size_t j = fractionStart;
        while (j < text.size() && isDigit(text[j]))
            ++j;
        // A point counts only with a digit on one side: "5." and ".5" are numbers, but a lone "."
        // gives nothing.
        if (hasDigits || j > fractionStart) {
            number += '.';
            number.append(text.substr(fractionStart, j - fractionStart));
            hasDigits = true;
            i = j;
        }
    }
    if (!hasDigits)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        std::size_t exponentStart = j;
        while (j < text.size() && isDigit(text[j]))
            ++j;
        // An exponent without digits, as in "2e" or "2e+", is left out and the number ends before
        // the 'e'.
        if (j > exponentStart) {
            number += 'e';
            // text[i + 1] is the exponent's sign when there is one; a '+' is dropped.
            if (text[i + 1] == '-')
                number += '-';
            number.append(text.substr(exponentStart, j - exponentStart));
        }
    }
    // A bare leading point gets a zero, so ".25" is parsed as "0.25".
    if (number.front() == '.')
        number.insert(number.begin(), '0');
    double value = 0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // A value beyond the double range, such as "1e999", fails here and gives nothing.
    if (result.ec != std::errc() || result.ptr != number.data() + number.size())
        return std::nullopt;
    return negative ? -value : value;
}

std::string iniRealText(double value)
{
    return formatFixed(value, 6);
}

std::string shortRealText(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

std::string cachedNumberText(double value)
{
    // 2^63 is exact as a double; it is excluded because it does not fit an int64, while -2^63
    // does, so 3.0 gives "3" and 1e19 goes to shortRealText.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (std::isfinite(value) && value == std::trunc(value) && value >= -kTwoTo63 && value < kTwoTo63)
        return formatInt(static_cast<std::int64_t>(value));
    return shortRealText(value);
}

int truncateToInt(double value)
{
    // NaN is handled first, because every comparison with it is false and the cast below would be
    // undefined.
    if (std::isnan(value))
        return 0;
    // 3e9 gives the largest int, and -3e9 the smallest.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
