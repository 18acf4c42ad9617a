/*
 * Reads a WLOST notice, holding the user id and the id of the worker that left, failing when
 * either is absent or empty.
 */
#include "grid/message/WLostData.h"

#include "grid/XmlFields.h"

namespace tarn::client {

using namespace common;

int WLostData::readFrom(const tinyxml2::XMLElement& root)
{
    if (!readInt(root, "UID", uid_) || !readInt(root, "WID", wid_))
        return failRead("WLostData");
    return 0;
}

} // namespace tarn::client
