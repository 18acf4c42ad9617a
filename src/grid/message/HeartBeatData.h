#pragma once

#include "grid/CommandData.h"

namespace tarn::common {

// HEART_BEAT (broker to client); carries no elements.
class HeartBeatData : public CommandData {
public:
    void writeTo(tinyxml2::XMLElement&) const override { }
    int readFrom(const tinyxml2::XMLElement&) override { return 0; }
};

} // namespace tarn::common
