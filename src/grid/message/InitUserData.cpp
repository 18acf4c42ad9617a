/*
 * Reads the broker's INIT_USER reply into the user id, broker version, code and message.
 */
#include "grid/message/InitUserData.h"

#include "grid/XmlFields.h"

namespace tarn::client {

using namespace common;

int InitUserData::readFrom(const tinyxml2::XMLElement& root)
{
    // The chain stops at the first missing element, but fields read before it keep their new
    // values.
    if (!readInt(root, "UID", uid_) || !readText(root, "B_VERSION", bVersion_)
        || !readText(root, "CODE", code_) || !readText(root, "MSG", msg_))
        return failRead("InitUserData");
    return 0;
}

} // namespace tarn::client
