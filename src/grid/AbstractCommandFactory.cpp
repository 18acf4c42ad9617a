/*
 * Maps connection-level command types to their wire names through one table indexed by type value,
 * and makes message objects for the two commands this end reads.
 */
#include "grid/AbstractCommandFactory.h"

#include "grid/message/HeartBeatData.h"
#include "grid/message/InitConnectData.h"

#include <array>

namespace tarn::common {

namespace {

// Indexed by type.
constexpr std::array<std::string_view, 5> kNames
    = {"NEW_CONNECT", "EXIT", "INIT_CONNECT", "HEART_BEAT", "UNKNOWN"};

} // namespace

std::unique_ptr<CommandData> AbstractCommandFactory::create(CommandType type) const
{
    switch (type) {
    case kInitConnect:
        return std::make_unique<InitConnectData>();
    case kHeartBeat:
        return std::make_unique<HeartBeatData>();
    default:
        return nullptr;
    }
}

std::string_view AbstractCommandFactory::nameOf(CommandType type) const
{
    // A type outside the range reads as UNKNOWN instead of indexing past the table.
    if (type >= kNewConnect && type <= kUnknown)
        return kNames[static_cast<std::size_t>(type)];
    return kNames[kUnknown];
}

CommandType AbstractCommandFactory::typeOf(std::string_view name) const
{
    // The index found is cast back to a type, so the table order must follow the enum values.
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name)
            return static_cast<CommandType>(i);
    }
    return kUnknown;
}

} // namespace tarn::common
