/*
 * Reads a JDONE notice: three ids and the STIME, UTIME and KTIME texts, which are kept as strings
 * without parsing.
 */
#include "grid/message/JDoneData.h"

#include "grid/XmlFields.h"

namespace tarn::client {

using namespace common;

int JDoneData::readFrom(const tinyxml2::XMLElement& root)
{
    // An empty time element fails the read just as a missing one does.
    if (!readInt(root, "UID", uid_) || !readInt(root, "JID", jid_) || !readInt(root, "WID", wid_)
        || !readText(root, "STIME", stime_) || !readText(root, "UTIME", utime_)
        || !readText(root, "KTIME", ktime_))
        return failRead("JDoneData");
    return 0;
}

} // namespace tarn::client
