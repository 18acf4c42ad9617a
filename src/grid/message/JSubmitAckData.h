#pragma once

#include "grid/CommandData.h"

#include <cstdint>
#include <string>

namespace tarn::client {

// JSUBMIT_ACK (broker to client): the broker accepted ("001") or refused a job.
class JSubmitAckData : public common::CommandData {
public:
    void writeTo(tinyxml2::XMLElement&) const override { }
    // UID, JID, CODE and MSG are all required.
    int readFrom(const tinyxml2::XMLElement& root) override;

    std::int32_t uid() const { return uid_; }
    std::int32_t jid() const { return jid_; }
    const std::string& code() const { return code_; }
    const std::string& msg() const { return msg_; }

private:
    std::int32_t uid_ = -1;
    std::int32_t jid_ = -1;
    std::string code_;
    std::string msg_;
};

} // namespace tarn::client
