#pragma once

#include "grid/CommandData.h"

#include <cstdint>
#include <string>

namespace tarn::client {

// INIT_USER (broker to client): the login succeeded; carries the user id.
class InitUserData : public common::CommandData {
public:
    void writeTo(tinyxml2::XMLElement&) const override { }
    // UID, B_VERSION, CODE and MSG are all required.
    int readFrom(const tinyxml2::XMLElement& root) override;

    std::int32_t uid() const { return uid_; }
    const std::string& bVersion() const { return bVersion_; }
    const std::string& code() const { return code_; }
    const std::string& msg() const { return msg_; }

private:
    std::int32_t uid_ = -1;
    std::string bVersion_;
    std::string code_;
    std::string msg_;
};

} // namespace tarn::client
