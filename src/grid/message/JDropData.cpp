/*
 * Reads a JDROP notice with user, job and worker ids plus a code and a message; every element must
 * be present with non-empty text.
 */
#include "grid/message/JDropData.h"

#include "grid/XmlFields.h"

namespace tarn::client {

using namespace common;

int JDropData::readFrom(const tinyxml2::XMLElement& root)
{
    if (!readInt(root, "UID", uid_) || !readInt(root, "JID", jid_) || !readInt(root, "WID", wid_)
        || !readText(root, "CODE", code_) || !readText(root, "MSG", msg_))
        return failRead("JDropData");
    return 0;
}

} // namespace tarn::client
