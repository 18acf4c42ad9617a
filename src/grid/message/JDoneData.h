#pragma once

#include "grid/CommandData.h"

#include <cstdint>
#include <string>

namespace tarn::client {

// JDONE (broker to client): a job has finished; carries the times the worker
// reported.
class JDoneData : public common::CommandData {
public:
    void writeTo(tinyxml2::XMLElement&) const override { }
    // UID, JID, WID, STIME, UTIME and KTIME are all required.
    int readFrom(const tinyxml2::XMLElement& root) override;

    std::int32_t uid() const { return uid_; }
    std::int32_t jid() const { return jid_; }
    std::int32_t wid() const { return wid_; }
    const std::string& stime() const { return stime_; }
    const std::string& utime() const { return utime_; }
    const std::string& ktime() const { return ktime_; }

private:
    std::int32_t uid_ = 0;
    std::int32_t jid_ = -1;
    std::int32_t wid_ = 0;
    std::string stime_;
    std::string utime_;
    std::string ktime_;
};

} // namespace tarn::client
