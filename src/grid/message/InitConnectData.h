#pragma once

#include "grid/CommandData.h"

#include <cstdint>
#include <string>

namespace tarn::common {

// INIT_CONNECT (broker to client): the endpoint the client should connect to.
class InitConnectData : public CommandData {
public:
    void writeTo(tinyxml2::XMLElement&) const override { }
    // CONNECT_ADDRESS is "host:port": the text before the first ":" is the
    // address, the text after it up to the next ":" the port (0 when absent,
    // not a number or out of range). Fails when the element has no text.
    int readFrom(const tinyxml2::XMLElement& root) override;

    const std::string& address() const { return address_; }
    std::uint16_t port() const { return port_; }

private:
    std::string address_;
    std::uint16_t port_ = 0;
};

} // namespace tarn::common
