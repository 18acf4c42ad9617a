#pragma once

#include "grid/CommandData.h"

#include <cstdint>

namespace tarn::client {

// WLOST (broker to client): a worker has left the grid.
class WLostData : public common::CommandData {
public:
    void writeTo(tinyxml2::XMLElement&) const override { }
    // UID and WID are required.
    int readFrom(const tinyxml2::XMLElement& root) override;

    std::int32_t uid() const { return uid_; }
    std::int32_t wid() const { return wid_; }

private:
    std::int32_t uid_ = 0;
    std::int32_t wid_ = 0;
};

} // namespace tarn::client
