#pragma once

#include "grid/CommandData.h"

#include <cstdint>

namespace tarn::common {

// JABORT (client to broker): asks the broker to abort a job.
class JAbortData : public CommandData {
public:
    JAbortData() = default;
    JAbortData(std::int32_t uid, std::int32_t jid);

    // UID, JID.
    void writeTo(tinyxml2::XMLElement& root) const override;
    // Both elements are required.
    int readFrom(const tinyxml2::XMLElement& root) override;

    std::int32_t uid() const { return uid_; }
    std::int32_t jid() const { return jid_; }

private:
    std::int32_t uid_ = -1;
    std::int32_t jid_ = -1;
};

} // namespace tarn::common
