/*
 * Reads a JDOING notice into user, job and worker ids; any absent or empty one fails the read.
 */
#include "grid/message/JDoingData.h"

#include "grid/XmlFields.h"

namespace tarn::common {

int JDoingData::readFrom(const tinyxml2::XMLElement& root)
{
    if (!readInt(root, "UID", uid_) || !readInt(root, "JID", jid_) || !readInt(root, "WID", wid_))
        return failRead("JDoingData");
    return 0;
}

} // namespace tarn::common
