#pragma once

#include "grid/CommandData.h"

#include <cstdint>

namespace tarn::client {

// JNEXT (broker to client): the broker asks for the next job.
class JNextData : public common::CommandData {
public:
    void writeTo(tinyxml2::XMLElement&) const override { }
    // UID is required.
    int readFrom(const tinyxml2::XMLElement& root) override;

    std::int32_t uid() const { return uid_; }

private:
    std::int32_t uid_ = -1;
};

} // namespace tarn::client
