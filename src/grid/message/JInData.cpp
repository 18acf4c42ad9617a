/*
 * Writes and reads JIN, a user's input to a job. Unlike the other text fields, MSG may be empty.
 */
#include "grid/message/JInData.h"

#include "grid/XmlFields.h"

#include <tinyxml2.h>
#include <utility>

namespace tarn::common {

JInData::JInData(std::int32_t uid, std::int32_t jid, std::string msg)
    : uid_(uid)
    , jid_(jid)
    , msg_(std::move(msg))
{
}

void JInData::writeTo(tinyxml2::XMLElement& root) const
{
    appendInt(root, "UID", uid_);
    appendInt(root, "JID", jid_);
    appendText(root, "MSG", msg_);
}

int JInData::readFrom(const tinyxml2::XMLElement& root)
{
    // MSG is only checked for presence, because readText would reject the empty element that
    // appendText writes for an empty message.
    if (!readInt(root, "UID", uid_) || !readInt(root, "JID", jid_) || !root.FirstChildElement("MSG"))
        return failRead("JInData");
    const char* msg = childText(root, "MSG");
    // An element without a text child yields null, which is stored as an empty message.
    msg_ = msg ? msg : "";
    return 0;
}

} // namespace tarn::common
