/*
 * Serializes one JSUBMIT job from the values fixed at construction. The core count, abortability
 * and time elements are written only when they differ from their defaults.
 */
#include "grid/message/JSubmitData.h"

#include "grid/XmlFields.h"

#include <utility>

namespace tarn::client {

using namespace common;

JSubmitData::JSubmitData(std::int32_t uid, std::int32_t jid, std::string appName, std::string appVersion,
    std::int32_t priority, std::int32_t cores, bool abortable, std::string avgTime, std::string maxTime,
    std::string argument)
    : uid_(uid)
    , jid_(jid)
    , appName_(std::move(appName))
    , appVersion_(std::move(appVersion))
    , priority_(priority)
    , cores_(cores)
    , abortable_(abortable)
    , avgTime_(std::move(avgTime))
    , maxTime_(std::move(maxTime))
    , argument_(std::move(argument))
{
}

void JSubmitData::writeTo(tinyxml2::XMLElement& root) const
{
    appendInt(root, "UID", uid_);
    appendInt(root, "JID", jid_);
    appendText(root, "APPNAME", appName_);
    appendText(root, "A_VERSION", appVersion_);
    appendInt(root, "PRIORITY", priority_);
    // A core count of 1, the default, writes no CORE element; a count of 4 writes <CORE>4</CORE>.
    if (cores_ != 1)
        appendInt(root, "CORE", cores_);
    if (abortable_)
        appendFlag(root, "ABORTABLE");
    // Only avgTime decides here: a set maxTime with an empty avgTime is dropped, and an empty
    // maxTime with a set avgTime still gives an empty MAX_TIME element.
    if (!avgTime_.empty()) {
        appendText(root, "AVG_TIME", avgTime_);
        appendText(root, "MAX_TIME", maxTime_);
    }
    // ARG comes last and, like the other text elements, is written even when empty, as an element
    // without text.
    appendText(root, "ARG", argument_);
}

} // namespace tarn::client
