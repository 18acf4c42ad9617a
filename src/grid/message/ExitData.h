#pragma once

#include "grid/CommandData.h"

namespace tarn::common {

// EXIT (client to broker): ends the session; carries no elements.
class ExitData : public CommandData {
public:
    void writeTo(tinyxml2::XMLElement&) const override { }
    int readFrom(const tinyxml2::XMLElement&) override { return 0; }
};

} // namespace tarn::common
