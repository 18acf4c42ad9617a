/*
 * Reads a JFAIL notice into three ids, a code and a message, returning 0 only when all five
 * elements have text.
 */
#include "grid/message/JFailData.h"

#include "grid/XmlFields.h"

namespace tarn::common {

int JFailData::readFrom(const tinyxml2::XMLElement& root)
{
    if (!readInt(root, "UID", uid_) || !readInt(root, "JID", jid_) || !readInt(root, "WID", wid_)
        || !readText(root, "CODE", code_) || !readText(root, "MSG", msg_))
        return failRead("JFailData");
    return 0;
}

} // namespace tarn::common
