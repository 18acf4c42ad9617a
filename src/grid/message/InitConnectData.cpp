/*
 * Parses the broker's CONNECT_ADDRESS text into a host string and a port number.
 */
#include "grid/message/InitConnectData.h"

#include "grid/XmlFields.h"

#include <string_view>

namespace tarn::common {

int InitConnectData::readFrom(const tinyxml2::XMLElement& root)
{
    std::string text;
    if (!readText(root, "CONNECT_ADDRESS", text))
        return failRead("InitConnectData");
    std::size_t colon = text.find(':');
    // substr with npos takes the whole text, so "host" without a colon gives address "host" and
    // port 0.
    address_ = text.substr(0, colon);
    port_ = 0;
    if (colon != std::string::npos) {
        std::string_view rest = std::string_view(text).substr(colon + 1);
        // Only the text up to a second colon counts, so "h:8080:x" gives 8080; "h:70000" or "h:-1"
        // fail the range check and keep the 0 set above.
        std::int32_t port = toInt32(rest.substr(0, rest.find(':')));
        if (port >= 0 && port <= 65535)
            port_ = static_cast<std::uint16_t>(port);
    }
    return 0;
}

} // namespace tarn::common
