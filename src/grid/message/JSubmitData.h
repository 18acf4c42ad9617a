#pragma once

#include "grid/CommandData.h"

#include <cstdint>
#include <string>

namespace tarn::client {

// JSUBMIT (client to broker): hands one job to the broker.
class JSubmitData : public common::CommandData {
public:
    JSubmitData() = default;
    JSubmitData(std::int32_t uid, std::int32_t jid, std::string appName, std::string appVersion,
        std::int32_t priority, std::int32_t cores, bool abortable, std::string avgTime, std::string maxTime,
        std::string argument);

    // UID, JID, APPNAME, A_VERSION, PRIORITY, CORE (only when not 1),
    // ABORTABLE (an empty element, only when abortable), AVG_TIME and
    // MAX_TIME (both, only when the average time is given), ARG.
    void writeTo(tinyxml2::XMLElement& root) const override;
    // Never read on this end.
    int readFrom(const tinyxml2::XMLElement&) override { return -1; }

    std::int32_t uid() const { return uid_; }
    std::int32_t jid() const { return jid_; }
    const std::string& appName() const { return appName_; }
    const std::string& appVersion() const { return appVersion_; }
    std::int32_t priority() const { return priority_; }
    std::int32_t cores() const { return cores_; }
    bool abortable() const { return abortable_; }
    const std::string& avgTime() const { return avgTime_; }
    const std::string& maxTime() const { return maxTime_; }
    const std::string& argument() const { return argument_; }

private:
    std::int32_t uid_ = -1;
    std::int32_t jid_ = -1;
    std::string appName_;
    std::string appVersion_;
    std::int32_t priority_ = 0;
    std::int32_t cores_ = 1;
    bool abortable_ = false;
    std::string avgTime_;
    std::string maxTime_;
    std::string argument_;
};

} // namespace tarn::client
