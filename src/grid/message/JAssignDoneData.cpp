/*
 * Reads a JASSIGNDONE notice, holding the user and job ids, logging and returning -1 when either
 * is missing.
 */
#include "grid/message/JAssignDoneData.h"

#include "grid/XmlFields.h"

namespace tarn::client {

using namespace common;

int JAssignDoneData::readFrom(const tinyxml2::XMLElement& root)
{
    if (!readInt(root, "UID", uid_) || !readInt(root, "JID", jid_))
        return failRead("JAssignDoneData");
    return 0;
}

} // namespace tarn::client
