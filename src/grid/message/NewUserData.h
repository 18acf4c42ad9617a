#pragma once

#include "grid/CommandData.h"

#include <cstdint>
#include <string>

namespace tarn::client {

// NEW_USER (client to broker): a login. The password travels in plain text,
// since the broker must read it; the grid log masks it.
class NewUserData : public common::CommandData {
public:
    // The client protocol version sent as C_VERSION.
    static constexpr const char* kClientVersion = "1.02";

    NewUserData() = default;
    // uid 0 for a first login; the id held from before for a re-login.
    NewUserData(std::int32_t uid, std::string name, std::string password, std::string description);

    // UID (only when non-zero), C_VERSION, NAME, PASSWORD, DESC.
    void writeTo(tinyxml2::XMLElement& root) const override;
    // Never read on this end.
    int readFrom(const tinyxml2::XMLElement&) override { return -1; }

    std::int32_t uid() const { return uid_; }
    const std::string& name() const { return name_; }
    const std::string& password() const { return password_; }
    const std::string& description() const { return description_; }

private:
    std::int32_t uid_ = 0;
    std::string name_;
    std::string password_;
    std::string description_;
};

} // namespace tarn::client
