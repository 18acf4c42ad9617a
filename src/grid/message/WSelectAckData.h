#pragma once

#include "grid/CommandData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarn::client {

// WSELECT_ACK (broker to client): the outcome of a worker selection.
class WSelectAckData : public common::CommandData {
public:
    // The code of success.
    static constexpr const char* kSuccess = "001";

    void writeTo(tinyxml2::XMLElement&) const override { }
    // UID, CODE and MSG are required; with CODE "001" also WORKER_LIST,
    // whose numbers are read in order up to the first text that is not a
    // number. A missing list fails without a log line.
    int readFrom(const tinyxml2::XMLElement& root) override;

    std::int32_t uid() const { return uid_; }
    const std::string& code() const { return code_; }
    const std::string& msg() const { return msg_; }
    const std::vector<std::int32_t>& workerList() const { return workerList_; }

private:
    std::int32_t uid_ = -1;
    std::string code_;
    std::string msg_;
    std::vector<std::int32_t> workerList_;
};

} // namespace tarn::client
