/*
 * Reads a JNEXT request, whose only required element is the user id.
 */
#include "grid/message/JNextData.h"

#include "grid/XmlFields.h"

namespace tarn::client {

using namespace common;

int JNextData::readFrom(const tinyxml2::XMLElement& root)
{
    if (!readInt(root, "UID", uid_))
        return failRead("JNextData");
    return 0;
}

} // namespace tarn::client
