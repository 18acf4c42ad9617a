#pragma once

#include "grid/CommandData.h"

#include <string>

namespace tarn::client {

// REJECT_USER (broker to client): the login was refused.
class RejectUserData : public common::CommandData {
public:
    void writeTo(tinyxml2::XMLElement&) const override { }
    // B_VERSION, CODE and MSG are all required.
    int readFrom(const tinyxml2::XMLElement& root) override;

    const std::string& bVersion() const { return bVersion_; }
    const std::string& code() const { return code_; }
    const std::string& msg() const { return msg_; }

private:
    std::string bVersion_;
    std::string code_;
    std::string msg_;
};

} // namespace tarn::client
