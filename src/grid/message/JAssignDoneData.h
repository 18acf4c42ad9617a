#pragma once

#include "grid/CommandData.h"

#include <cstdint>

namespace tarn::client {

// JASSIGNDONE (broker to client): a job has been assigned to a worker.
class JAssignDoneData : public common::CommandData {
public:
    void writeTo(tinyxml2::XMLElement&) const override { }
    // UID and JID are required.
    int readFrom(const tinyxml2::XMLElement& root) override;

    std::int32_t uid() const { return uid_; }
    std::int32_t jid() const { return jid_; }

private:
    std::int32_t uid_ = 0;
    std::int32_t jid_ = 0;
};

} // namespace tarn::client
