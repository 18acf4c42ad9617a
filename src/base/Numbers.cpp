/*
 * Converts numbers to and from text with std::to_chars and std::from_chars, which do not use the
 * process locale. The format functions write into stack buffers; formatFixed falls back to the
 * shortest form when fixed notation does not fit. The strict parsers accept an optional leading
 * '+', which from_chars itself refuses, and nothing else around the number. leadingInt and
 * leadingDouble read only a prefix after white space, and give a limit instead of failing.
 */
#include "base/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

std::string_view skipSpace(std::string_view text)
{
    std::size_t i = 0;
    // White space is the space and the bytes from tab through carriage return, the same set
    // isspace has in the C locale.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    return text.substr(i);
}

template <typename T> std::string toChars(T value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string formatInt(std::int64_t value)
{
    return toChars(value);
}

std::string formatUnsigned(std::uint64_t value)
{
    return toChars(value);
}

std::string formatDouble(double value)
{
    // Every NaN, whatever its sign bit, is written as "nan".
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    return toChars(value);
}

std::string formatFixed(double value, int decimals)
{
    if (std::isnan(value) || std::isinf(value))
        return formatDouble(value);
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // Fixed notation of 1e308 needs 309 digits before the point, so with many decimals the text
    // can overrun 400 bytes. The shortest form is then returned instead.
    if (result.ec != std::errc())
        return formatDouble(value);
    return std::string(buffer, result.ptr);
}

std::optional<std::int64_t> parseInt(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int64_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects "" and a lone "+", trailing characters such as "12a", and values out of range.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::uint64_t> parseUnsigned(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::uint64_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> parseDouble(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::int64_t leadingInt(std::string_view text)
{
    text = skipSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    constexpr std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // Checked before it can wrap: a magnitude past the limit stays there.
        const unsigned digit = static_cast<unsigned>(c - '0');
        // True exactly when magnitude * 10 + digit would exceed 2^63. Magnitude may reach 2^63
        // itself, which only a negative sign can use. A positive sign is held to the largest int64
        // instead.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (negative)
        return magnitude >= limit ? std::numeric_limits<std::int64_t>::min()
                                  : -static_cast<std::int64_t>(magnitude);
    // For example, "99999999999999999999" stops at 2^63 and gives the largest int64. "  -5x" gives
    // -5, and a lone "-" gives 0.
    return magnitude >= limit ? std::numeric_limits<std::int64_t>::max()
                              : static_cast<std::int64_t>(magnitude);
}

double leadingDouble(std::string_view text)
{
    text = skipSpace(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports both overflow and underflow this way. A '-' right after the exponent
    // marker is taken as underflow, so "1e-400" gives 0.0 and "-1e400" gives minus infinity.
    if (result.ec == std::errc::result_out_of_range) {
        bool negative = !text.empty() && text.front() == '-';
        // from_chars leaves the value alone on overflow; strtod gives ±HUGE_VAL or 0.
        std::size_t e = text.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
        double big = std::numeric_limits<double>::infinity();
        return tiny ? (negative ? -0.0 : 0.0) : (negative ? -big : big);
    }
    // Text with no number at its start, such as "abc" or "", gives 0.
    return result.ec == std::errc() ? value : 0.0;
}
