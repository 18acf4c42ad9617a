#pragma once

#include "grid/CommandData.h"
#include "grid/CommandType.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace tarn::common {

// Maps command types to wire names and message classes, and holds the
// outgoing sequence counter. This base knows the connection-level commands
// (types 0 to 4); the client factory adds the session and job commands.
class AbstractCommandFactory {
public:
    virtual ~AbstractCommandFactory() = default;

    // A message with default field values for a command this end can read,
    // or null. Here: INIT_CONNECT and HEART_BEAT.
    virtual std::unique_ptr<CommandData> create(CommandType type) const;
    // The wire name; "UNKNOWN" for a type this factory does not know.
    virtual std::string_view nameOf(CommandType type) const;
    // Exact, case-sensitive match of a wire name; kUnknown for any other text.
    virtual CommandType typeOf(std::string_view name) const;

    // Increments the counter and returns the new value, so the first packet
    // after a reset carries 1.
    std::uint32_t nextCid() { return ++counter_; }
    std::uint32_t counter() const { return counter_; }
    // Only the reset of the connection state sets the counter back.
    void resetCounter() { counter_ = 0; }

private:
    std::uint32_t counter_ = 0;
};

} // namespace tarn::common
