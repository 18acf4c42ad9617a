/*
 * Reads a JMSG answer into three ids and the message text.
 */
#include "grid/message/JMsgData.h"

#include "grid/XmlFields.h"

#include <tinyxml2.h>

namespace tarn::common {

int JMsgData::readFrom(const tinyxml2::XMLElement& root)
{
    // MSG is tested for presence only, so an empty answer still reads successfully and leaves msg_
    // empty.
    if (!readInt(root, "UID", uid_) || !readInt(root, "JID", jid_) || !readInt(root, "WID", wid_)
        || !root.FirstChildElement("MSG"))
        return failRead("JMsgData");
    const char* msg = childText(root, "MSG");
    msg_ = msg ? msg : "";
    return 0;
}

} // namespace tarn::common
