/*
 * Reads a REJECT_USER reply. Unlike INIT_USER, it has no user id, only the broker version, a code
 * and a message.
 */
#include "grid/message/RejectUserData.h"

#include "grid/XmlFields.h"

namespace tarn::client {

using namespace common;

int RejectUserData::readFrom(const tinyxml2::XMLElement& root)
{
    if (!readText(root, "B_VERSION", bVersion_) || !readText(root, "CODE", code_)
        || !readText(root, "MSG", msg_))
        return failRead("RejectUserData");
    return 0;
}

} // namespace tarn::client
