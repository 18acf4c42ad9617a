/*
 * Builds the body of a WSELECT request. The constructor fixes every field and writeTo serialises
 * them in one pass, choosing between the worker-id form and the filter form.
 */
#include "grid/message/WSelectData.h"

#include "grid/XmlFields.h"

#include <tinyxml2.h>
#include <utility>

namespace tarn::client {

using namespace common;

WSelectData::WSelectData(std::int32_t uid, std::vector<std::int32_t> workerIds, std::int32_t maxCore,
    std::vector<WorkerFilter> filters, std::int32_t priority)
    : uid_(uid)
    , workerIds_(std::move(workerIds))
    , maxCore_(maxCore)
    , filters_(std::move(filters))
    , priority_(priority)
{
}

void WSelectData::writeTo(tinyxml2::XMLElement& root) const
{
    appendInt(root, "UID", uid_);
    // When ids and filters are both non-empty, neither branch runs and only UID and PRIORITY are
    // written.
    if (!workerIds_.empty() && filters_.empty()) {
        appendText(root, "WORKER_LIST", joinIds(workerIds_));
        appendInt(root, "MAX_CORE", maxCore_);
    } else if (workerIds_.empty()) {
        for (const WorkerFilter& filter : filters_)
            filter.writeTo(*root.InsertNewChildElement("FILTER"));
    }
    appendInt(root, "PRIORITY", priority_);
}

} // namespace tarn::client
