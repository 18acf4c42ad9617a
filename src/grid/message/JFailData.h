#pragma once

#include "grid/CommandData.h"

#include <cstdint>
#include <string>

namespace tarn::common {

// JFAIL (broker to client): a job has failed on its worker.
class JFailData : public CommandData {
public:
    void writeTo(tinyxml2::XMLElement&) const override { }
    // UID, JID, WID, CODE and MSG are all required.
    int readFrom(const tinyxml2::XMLElement& root) override;

    std::int32_t uid() const { return uid_; }
    std::int32_t jid() const { return jid_; }
    std::int32_t wid() const { return wid_; }
    const std::string& code() const { return code_; }
    const std::string& msg() const { return msg_; }

private:
    std::int32_t uid_ = 0;
    std::int32_t jid_ = -1;
    std::int32_t wid_ = 0;
    std::string code_;
    std::string msg_;
};

} // namespace tarn::common
