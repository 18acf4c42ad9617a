#pragma once

#include "grid/AbstractCommandFactory.h"
#include "grid/CommandPacket.h"
#include "grid/message/WorkerFilter.h"

#include <cstdint>
#include <string>
#include <vector>

// One builder per outgoing command. Each creates the message and returns the
// packet with the factory's next sequence number as its cid.

namespace tarn::common {

CommandPacket buildNewConnect(AbstractCommandFactory& factory);
CommandPacket buildExit(AbstractCommandFactory& factory);
CommandPacket buildJAbort(AbstractCommandFactory& factory, std::int32_t uid, std::int32_t jid);
CommandPacket buildJIn(AbstractCommandFactory& factory, std::int32_t uid, std::int32_t jid, std::string msg);

} // namespace tarn::common

namespace tarn::client {

// A first login: no UID is sent.
common::CommandPacket buildNewUser(
    common::AbstractCommandFactory& factory, std::string name, std::string password, std::string description);
// A re-login with the user id held from before.
common::CommandPacket buildNewUser(common::AbstractCommandFactory& factory, std::int32_t uid,
    std::string name, std::string password, std::string description);

// Every worker; the listed workers; the workers of one organization.
common::CommandPacket buildAskInfo(common::AbstractCommandFactory& factory, std::int32_t uid);
common::CommandPacket buildAskInfoForWorkers(
    common::AbstractCommandFactory& factory, std::int32_t uid, std::vector<std::int32_t> workerIds);
common::CommandPacket buildAskInfoForOrganization(
    common::AbstractCommandFactory& factory, std::int32_t uid, std::string organization);

// Selection by worker ids, or by filters (no maximum of cores is sent then).
common::CommandPacket buildWSelect(common::AbstractCommandFactory& factory, std::int32_t uid,
    std::vector<std::int32_t> workerIds, std::int32_t priority, std::int32_t maxCore);
common::CommandPacket buildWSelect(common::AbstractCommandFactory& factory, std::int32_t uid,
    std::vector<WorkerFilter> filters, std::int32_t priority);

common::CommandPacket buildJSubmit(common::AbstractCommandFactory& factory, std::int32_t uid,
    std::int32_t jid, std::string appName, std::string appVersion, std::int32_t priority, std::int32_t cores,
    bool abortable, std::string avgTime, std::string maxTime, std::string argument);

} // namespace tarn::client
