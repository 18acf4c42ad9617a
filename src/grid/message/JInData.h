#pragma once

#include "grid/CommandData.h"

#include <cstdint>
#include <string>

namespace tarn::common {

// JIN (client to broker): input for a running job.
class JInData : public CommandData {
public:
    JInData() = default;
    JInData(std::int32_t uid, std::int32_t jid, std::string msg);

    // UID, JID, MSG.
    void writeTo(tinyxml2::XMLElement& root) const override;
    // UID and JID are required; MSG must be present and may be empty.
    int readFrom(const tinyxml2::XMLElement& root) override;

    std::int32_t uid() const { return uid_; }
    std::int32_t jid() const { return jid_; }
    const std::string& msg() const { return msg_; }

private:
    std::int32_t uid_ = -1;
    std::int32_t jid_ = -1;
    std::string msg_;
};

} // namespace tarn::common
