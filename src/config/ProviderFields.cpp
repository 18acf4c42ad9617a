/*
 * Encodes bound members into a provider text and decodes them back, in the order they were added.
 * add() records each member's address in members_. encode() walks that list and writes one item
 * per member, and parse() walks it again, turning each item into a value of the matching type.
 * decode() and textOf() both run parse() first, so a text with a bad field changes nothing.
 * decode() then copies the values into the members, while textOf() only returns one of them.
 */
#include "config/ProviderFields.h"

#include "base/Numbers.h"
#include "config/IniNumbers.h"

#include <limits>
#include <optional>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool mustEscape(unsigned char c)
{
    // Every byte up to and including space is escaped, as are DEL and the three separators; bytes
    // of 0x80 and above pass through unchanged.
    return c == '%' || c == ',' || c == '|' || c <= 0x20 || c == 0x7F;
}

std::string escape(std::string_view text)
{
    std::string result;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (mustEscape(byte)) {
            result += '%';
            // Writes the high nibble and then the low nibble in upper-case hex, so "," (0x2C)
            // becomes "%2C" and a space becomes "%20".
            result += kHexDigits[byte >> 4];
            result += kHexDigits[byte & 0xF];
        } else {
            result += c;
        }
    }
    return result;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string unescape(std::string_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs two more characters after the "%", which is why i + 2 must lie inside the text;
        // upper- or lower-case hex is accepted. "a%2cb" gives "a,b", while "%zz" or a trailing
        // "%2" is kept as it stands.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0
            && hexValue(text[i + 2]) >= 0) {
            result += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string_view trimItem(std::string_view text)
{
    // Blanks are space plus tab, newline, vertical tab, form feed and carriage return.
    auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Always returns at least one part: "" gives one empty part, and "a,,b" gives "a", "" and "b".
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t found = text.find(separator); found != std::string_view::npos;
         found = text.find(separator, start)) {
        parts.push_back(text.substr(start, found - start));
        start = found + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::optional<int> parseIntItem(std::string_view item)
{
    std::optional<std::int64_t> value = parseInt(item);
    // Values that parse but do not fit in int fail rather than wrap.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<ProviderFields::RealMap> parseMapItem(std::string_view item)
{
    ProviderFields::RealMap entries;
    // An empty item is an empty map, so decoding it leaves the bound map as it is.
    if (item.empty())
        return entries;
    std::vector<std::string_view> parts = split(item, '|');
    // Every entry is followed by "|", so the last part is empty.
    if (parts.back().empty())
        parts.pop_back();
    // Keys and values come in pairs. For "a|1.5|b|2|" the split gives five parts, the trailing
    // empty one is dropped, and the four left make the entries a=1.5 and b=2. A key repeated
    // within one item keeps its last value.
    if (parts.size() % 2 != 0)
        return std::nullopt;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        std::optional<double> number = parseDouble(trimItem(parts[i + 1]));
        if (!number)
            return std::nullopt;
        entries[unescape(trimItem(parts[i]))] = *number;
    }
    return entries;
}

} // namespace

ProviderFields& ProviderFields::add(int& member)
{
    // Only the address is kept, so the member must outlive this object and every later encode or
    // decode.
    members_.emplace_back(&member);
    return *this;
}

ProviderFields& ProviderFields::add(bool& member)
{
    members_.emplace_back(&member);
    return *this;
}

ProviderFields& ProviderFields::add(double& member)
{
    members_.emplace_back(&member);
    return *this;
}

ProviderFields& ProviderFields::add(std::string& member)
{
    members_.emplace_back(&member);
    return *this;
}

ProviderFields& ProviderFields::add(RealMap& member)
{
    members_.emplace_back(&member);
    return *this;
}

std::string ProviderFields::encode() const
{
    std::string text = "[1]";
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (i > 0)
            text += ',';
        const Member& member = members_[i];
        if (auto* number = std::get_if<int*>(&member))
            text += formatInt(**number);
        else if (auto* flag = std::get_if<bool*>(&member))
            text += **flag ? '1' : '0';
        else if (auto* real = std::get_if<double*>(&member))
            text += shortRealText(**real);
        else if (auto* words = std::get_if<std::string*>(&member))
            text += escape(**words);
        else {
            // An empty map writes an empty item. Each entry ends in "|", which parseMapItem drops
            // again.
            for (const auto& [key, value] : *std::get<RealMap*>(member))
                text += escape(key) + "|" + shortRealText(value) + "|";
        }
    }
    return text;
}

std::optional<std::vector<ProviderFields::Parsed>> ProviderFields::parse(std::string_view text) const
{
    std::size_t close = text.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    std::vector<std::string_view> items = split(text.substr(close + 1), ',');
    // A text with fewer items than bound members fails as a whole, before any item is parsed.
    if (items.size() < members_.size())
        return std::nullopt;

    std::vector<Parsed> parsed;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        std::string_view item = trimItem(items[i]);
        const Member& member = members_[i];
        // Bools are read as ints, so any nonzero number, such as 2, decodes as true.
        if (std::holds_alternative<int*>(member) || std::holds_alternative<bool*>(member)) {
            std::optional<int> number = parseIntItem(item);
            if (!number)
                return std::nullopt;
            if (std::holds_alternative<int*>(member))
                parsed.emplace_back(*number);
            else
                parsed.emplace_back(*number != 0);
        } else if (std::holds_alternative<double*>(member)) {
            std::optional<double> real = parseDouble(item);
            if (!real)
                return std::nullopt;
            parsed.emplace_back(*real);
        } else if (std::holds_alternative<std::string*>(member)) {
            // Text items cannot fail.
            parsed.emplace_back(unescape(item));
        } else {
            std::optional<RealMap> entries = parseMapItem(item);
            if (!entries)
                return std::nullopt;
            parsed.emplace_back(std::move(*entries));
        }
    }
    return parsed;
}

bool ProviderFields::decode(std::string_view text) const
{
    std::optional<std::vector<Parsed>> parsed = parse(text);
    if (!parsed)
        return false;

    // Each entry of parsed was made for the member at the same index, with the matching type, so
    // the std::get calls here cannot throw.
    for (std::size_t i = 0; i < members_.size(); ++i) {
        const Member& member = members_[i];
        if (auto* number = std::get_if<int*>(&member))
            **number = std::get<int>((*parsed)[i]);
        else if (auto* flag = std::get_if<bool*>(&member))
            **flag = std::get<bool>((*parsed)[i]);
        else if (auto* real = std::get_if<double*>(&member))
            **real = std::get<double>((*parsed)[i]);
        else if (auto* words = std::get_if<std::string*>(&member))
            **words = std::get<std::string>((*parsed)[i]);
        else {
            for (auto& [key, value] : std::get<RealMap>((*parsed)[i]))
                (*std::get<RealMap*>(member))[key] = value;
        }
    }
    return true;
}

std::optional<std::string> ProviderFields::textOf(const std::string& member, std::string_view text) const
{
    std::optional<std::vector<Parsed>> parsed = parse(text);
    if (!parsed)
        return std::nullopt;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        // Matches by address, so the member must be the very object passed to add(). The whole
        // text is still parsed and must decode.
        if (auto* words = std::get_if<std::string*>(&members_[i]); words && *words == &member)
            return std::get<std::string>((*parsed)[i]);
    }
    return std::nullopt;
}
