/*
 * Writes and reads the JABORT request, a user id and a job id. writeTo emits UID and then JID, the
 * same element names readFrom requires.
 */
#include "grid/message/JAbortData.h"

#include "grid/XmlFields.h"

namespace tarn::common {

JAbortData::JAbortData(std::int32_t uid, std::int32_t jid)
    : uid_(uid)
    , jid_(jid)
{
}

void JAbortData::writeTo(tinyxml2::XMLElement& root) const
{
    appendInt(root, "UID", uid_);
    appendInt(root, "JID", jid_);
}

int JAbortData::readFrom(const tinyxml2::XMLElement& root)
{
    if (!readInt(root, "UID", uid_) || !readInt(root, "JID", jid_))
        return failRead("JAbortData");
    return 0;
}

} // namespace tarn::common
