#pragma once

namespace tinyxml2 {
class XMLElement;
}

namespace tarn::common {

// One message of the broker protocol. Its elements are the children of the
// document's ROOT element, between CMD and CID.
class CommandData {
public:
    virtual ~CommandData() = default;

    // Appends the message's own elements to root; the caller has appended CMD
    // before and appends CID after.
    virtual void writeTo(tinyxml2::XMLElement& root) const = 0;

    // Fills the message from the children of root: 0 on success, -1 when the
    // message cannot be read (a missing required element is logged).
    virtual int readFrom(const tinyxml2::XMLElement& root) = 0;
};

} // namespace tarn::common
