#pragma once

#include "grid/CommandData.h"
#include "grid/message/WorkerInfo.h"

#include <cstdint>

namespace tarn::client {

// WINFO (broker to client): the description of one worker.
class WInfoData : public common::CommandData {
public:
    void writeTo(tinyxml2::XMLElement&) const override { }
    // UID, every WorkerInfo element (WID ... FLOPS, DESC) and all seven
    // children of every JOB are required; JOB elements are taken in document
    // order. VM and LOCKED are true exactly when their text reads as 1.
    int readFrom(const tinyxml2::XMLElement& root) override;

    std::int32_t uid() const { return uid_; }
    const WorkerInfo& worker() const { return worker_; }

private:
    std::int32_t uid_ = -1;
    WorkerInfo worker_;
};

} // namespace tarn::client
