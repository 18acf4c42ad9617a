/*
 * Reads and writes a node's BFS tag as a fixed array of 16 strings, and parses or formats its
 * numeric values on each access.
 */
#include "joblevel/framework/BfsTag.h"

#include "base/Numbers.h"
#include "record/TagTable.h"

namespace job_level::framework {

std::optional<BfsTag> BfsTag::read(const BaseNode* node)
{
    std::vector<std::string> stored = readTagValues(node, kId);
    if (stored.empty())
        return std::nullopt;
    BfsTag tag;
    for (std::size_t i = 0; i < stored.size() && i < kValueCount; ++i)
        tag.values[i] = std::move(stored[i]);
    return tag;
}

void BfsTag::write(BaseNode* node) const
{
    // The old values are removed first, so the node ends up with exactly these 16.
    removeTag(node, kId);
    for (const std::string& value : values)
        addTagValue(node, kId, value);
    commitTags();
}

std::optional<int> BfsTag::symmetry() const
{
    std::optional<std::int64_t> value = number(kSymmetry);
    // A symmetry that does not parse or lies outside 0..7, such as 8, reads as nothing.
    if (!value || *value < 0 || *value > 7)
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<std::int64_t> BfsTag::number(Value value) const
{
    // Parsed on each call; no result is kept.
    return parseInt(values[value]);
}

std::optional<std::uint64_t> BfsTag::unsignedValue(Value value) const
{
    return parseUnsigned(values[value]);
}

void BfsTag::setNumber(Value value, std::int64_t number)
{
    values[value] = formatInt(number);
}

void BfsTag::setUnsigned(Value value, std::uint64_t number)
{
    values[value] = formatUnsigned(number);
}

} // namespace job_level::framework
