/*
 * Serializes an ASK_INFO request from a user id plus either a list of worker ids or an
 * organization name.
 */
#include "grid/message/AskInfoData.h"

#include "grid/XmlFields.h"

#include <utility>

namespace tarn::client {

using namespace common;

AskInfoData::AskInfoData(std::int32_t uid, std::vector<std::int32_t> workerIds, std::string organization)
    : uid_(uid)
    , workerIds_(std::move(workerIds))
    , organization_(std::move(organization))
{
}

void AskInfoData::writeTo(tinyxml2::XMLElement& root) const
{
    appendInt(root, "UID", uid_);
    // When both ids and an organization are set, neither branch matches, so only UID is written,
    // the same output as when both are empty.
    if (!workerIds_.empty() && organization_.empty())
        appendText(root, "WID", joinIds(workerIds_));
    else if (workerIds_.empty() && !organization_.empty())
        appendText(root, "ORG", organization_);
}

} // namespace tarn::client
