/*
 * Reads a JSUBMIT_ACK reply: user and job ids, the code and the message, each of which must have
 * text.
 */
#include "grid/message/JSubmitAckData.h"

#include "grid/XmlFields.h"

namespace tarn::client {

using namespace common;

int JSubmitAckData::readFrom(const tinyxml2::XMLElement& root)
{
    if (!readInt(root, "UID", uid_) || !readInt(root, "JID", jid_) || !readText(root, "CODE", code_)
        || !readText(root, "MSG", msg_))
        return failRead("JSubmitAckData");
    return 0;
}

} // namespace tarn::client
