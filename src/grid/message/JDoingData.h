#pragma once

#include "grid/CommandData.h"

#include <cstdint>

namespace tarn::common {

// JDOING (broker to client): a worker has started a job.
class JDoingData : public CommandData {
public:
    void writeTo(tinyxml2::XMLElement&) const override { }
    // UID, JID and WID are required.
    int readFrom(const tinyxml2::XMLElement& root) override;

    std::int32_t uid() const { return uid_; }
    std::int32_t jid() const { return jid_; }
    std::int32_t wid() const { return wid_; }

private:
    std::int32_t uid_ = -1;
    std::int32_t jid_ = -1;
    std::int32_t wid_ = -1;
};

} // namespace tarn::common
