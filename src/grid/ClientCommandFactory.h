#pragma once

#include "grid/AbstractCommandFactory.h"

namespace tarn::client {

// The client's factory: adds the commands of types 5 to 24 and creates the
// messages the broker sends to a client (types 11 to 24); the client's own
// outgoing commands (5 to 10) are never created for reading.
class ClientCommandFactory : public common::AbstractCommandFactory {
public:
    std::unique_ptr<common::CommandData> create(common::CommandType type) const override;
    std::string_view nameOf(common::CommandType type) const override;
    common::CommandType typeOf(std::string_view name) const override;
};

} // namespace tarn::client
