#pragma once

#include "grid/CommandData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarn::client {

// ASK_INFO (client to broker): asks for worker information (answered with
// WINFO), for the listed workers, for one organization, or for all.
class AskInfoData : public common::CommandData {
public:
    AskInfoData() = default;
    AskInfoData(std::int32_t uid, std::vector<std::int32_t> workerIds, std::string organization);

    // UID; then WID (the ids joined by spaces) when ids are given and no
    // organization, or ORG when an organization is given and no ids, or
    // nothing (every worker).
    void writeTo(tinyxml2::XMLElement& root) const override;
    // Never read on this end.
    int readFrom(const tinyxml2::XMLElement&) override { return -1; }

    std::int32_t uid() const { return uid_; }
    const std::vector<std::int32_t>& workerIds() const { return workerIds_; }
    const std::string& organization() const { return organization_; }

private:
    std::int32_t uid_ = -1;
    std::vector<std::int32_t> workerIds_;
    std::string organization_;
};

} // namespace tarn::client
