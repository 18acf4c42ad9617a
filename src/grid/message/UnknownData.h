#pragma once

#include "grid/CommandData.h"

#include <string>
#include <utility>

namespace tarn::common {

// The message of an UNKNOWN packet: the complete text of a document that
// could not be read.
class UnknownData : public CommandData {
public:
    explicit UnknownData(std::string text = {})
        : text_(std::move(text))
    {
    }

    void writeTo(tinyxml2::XMLElement&) const override { }
    int readFrom(const tinyxml2::XMLElement&) override { return -1; }

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

} // namespace tarn::common
