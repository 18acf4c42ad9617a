/*
 * Reads a JABORT acknowledgement: user, job and worker ids plus a code and a message, failing if
 * any is absent or empty.
 */
#include "grid/message/JAbortAckData.h"

#include "grid/XmlFields.h"

namespace tarn::common {

int JAbortAckData::readFrom(const tinyxml2::XMLElement& root)
{
    if (!readInt(root, "UID", uid_) || !readInt(root, "JID", jid_) || !readInt(root, "WID", wid_)
        || !readText(root, "CODE", code_) || !readText(root, "MSG", msg_))
        return failRead("JAbortAckData");
    return 0;
}

} // namespace tarn::common
