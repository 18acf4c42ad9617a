/*
 * Serializes a NEW_USER login with the fixed client version and the user's name, password and
 * description.
 */
#include "grid/message/NewUserData.h"

#include "grid/XmlFields.h"

#include <utility>

namespace tarn::client {

using namespace common;

NewUserData::NewUserData(std::int32_t uid, std::string name, std::string password, std::string description)
    : uid_(uid)
    , name_(std::move(name))
    , password_(std::move(password))
    , description_(std::move(description))
{
}

void NewUserData::writeTo(tinyxml2::XMLElement& root) const
{
    // A zero uid leaves UID out entirely rather than sending 0.
    if (uid_ != 0)
        appendInt(root, "UID", uid_);
    // C_VERSION comes from kClientVersion rather than from a constructor argument, so every login
    // carries the same version.
    appendText(root, "C_VERSION", kClientVersion);
    appendText(root, "NAME", name_);
    appendText(root, "PASSWORD", password_);
    appendText(root, "DESC", description_);
}

} // namespace tarn::client
