/*
 * Builds and reads the child elements of a message root. Writers append one named element per
 * value. Readers take the first child with a name and report absence through a false result or a
 * null pointer, treating empty text the same as a missing element. Integers are read through
 * toInt32, and failRead is the shared failure path that every message reader returns through.
 */
#include "grid/XmlFields.h"

#include "base/Numbers.h"
#include "grid/GridLog.h"

#include <algorithm>
#include <limits>
#include <tinyxml2.h>

namespace tarn::common {

void appendText(tinyxml2::XMLElement& parent, const char* name, std::string_view text)
{
    tinyxml2::XMLElement* element = parent.InsertNewChildElement(name);
    // The std::string copy supplies the terminating zero that a string_view need not carry.
    if (!text.empty())
        element->InsertNewText(std::string(text).c_str());
}

void appendInt(tinyxml2::XMLElement& parent, const char* name, std::int64_t value)
{
    appendText(parent, name, formatInt(value));
}

void appendFlag(tinyxml2::XMLElement& parent, const char* name)
{
    parent.InsertNewChildElement(name);
}

std::string joinIds(const std::vector<std::int32_t>& ids)
{
    std::string text;
    for (std::int32_t id : ids) {
        // The separator goes before every id but the first, so {3, 17} gives "3 17" and an empty
        // vector gives an empty string.
        if (!text.empty())
            text += ' ';
        text += formatInt(id);
    }
    return text;
}

const char* childText(const tinyxml2::XMLElement& parent, const char* name)
{
    const tinyxml2::XMLElement* element = parent.FirstChildElement(name);
    return element ? element->GetText() : nullptr;
}

bool readText(const tinyxml2::XMLElement& parent, const char* name, std::string& value)
{
    const char* text = childText(parent, name);
    // GetText() is null for an element without a text child; null and "" both count as absent, and
    // value is left unchanged on failure.
    if (!text || !*text)
        return false;
    value = text;
    return true;
}

bool readInt(const tinyxml2::XMLElement& parent, const char* name, std::int32_t& value)
{
    const char* text = childText(parent, name);
    if (!text || !*text)
        return false;
    value = toInt32(text);
    return true;
}

std::int32_t toInt32(std::string_view text)
{
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    // Clamping in 64 bits before the cast keeps large values from wrapping, so a text of
    // 3000000000 becomes 2147483647 rather than a negative number.
    return static_cast<std::int32_t>(std::clamp(leadingInt(text), low, high));
}

int failRead(const char* className)
{
    gridLogWrite(0, "command", std::string(className) + " failed.");
    return -1;
}

} // namespace tarn::common
