#pragma once

#include "grid/CommandData.h"

namespace tarn::common {

// NEW_CONNECT (client to broker): opens a session; carries no elements.
class NewConnectData : public CommandData {
public:
    void writeTo(tinyxml2::XMLElement&) const override { }
    // Never read on this end.
    int readFrom(const tinyxml2::XMLElement&) override { return -1; }
};

} // namespace tarn::common
