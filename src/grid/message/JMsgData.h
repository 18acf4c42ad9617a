#pragma once

#include "grid/CommandData.h"

#include <cstdint>
#include <string>

namespace tarn::common {

// JMSG (broker to client): the answer of a job.
class JMsgData : public CommandData {
public:
    void writeTo(tinyxml2::XMLElement&) const override { }
    // UID, JID and WID are required; the MSG element must be present and may
    // be empty. APPNAME and A_VERSION are not read: appName() and
    // appVersion() stay empty.
    int readFrom(const tinyxml2::XMLElement& root) override;

    std::int32_t uid() const { return uid_; }
    std::int32_t jid() const { return jid_; }
    std::int32_t wid() const { return wid_; }
    const std::string& msg() const { return msg_; }
    const std::string& appName() const { return appName_; }
    const std::string& appVersion() const { return appVersion_; }

private:
    std::int32_t uid_ = -1;
    std::int32_t jid_ = -1;
    std::int32_t wid_ = -1;
    std::string msg_;
    std::string appName_;
    std::string appVersion_;
};

} // namespace tarn::common
