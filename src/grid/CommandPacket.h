#pragma once

#include "grid/CommandData.h"
#include "grid/CommandType.h"

#include <cstdint>
#include <memory>

namespace tarn::common {

// One command in flight. The holder owns it; packets are moved, never shared.
struct CommandPacket {
    CommandType type = kUnknown;
    // The message; its class matches type (UnknownData for kUnknown).
    std::unique_ptr<CommandData> data;
    // Outgoing: taken from the factory's counter when built. Incoming: the
    // document's CID, 0 when absent.
    std::uint32_t cid = 0;

    // The message as T, or null when the packet holds another class.
    template <typename T> const T* dataAs() const { return dynamic_cast<const T*>(data.get()); }
};

} // namespace tarn::common
