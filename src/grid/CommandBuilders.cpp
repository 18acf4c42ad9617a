/*
 * Builds each outgoing command packet. A builder creates the message data from its arguments, and
 * makePacket wraps it with the type and a cid from the factory. The common namespace holds
 * builders that take no client-only data. The client namespace covers login, worker info,
 * selection and job submission. Several variants differ only in which fields they leave empty.
 */
#include "grid/CommandBuilders.h"

#include "grid/message/AskInfoData.h"
#include "grid/message/ExitData.h"
#include "grid/message/JAbortData.h"
#include "grid/message/JInData.h"
#include "grid/message/JSubmitData.h"
#include "grid/message/NewConnectData.h"
#include "grid/message/NewUserData.h"
#include "grid/message/WSelectData.h"

#include <utility>

namespace tarn::common {

namespace {

CommandPacket makePacket(AbstractCommandFactory& factory, CommandType type, std::unique_ptr<CommandData> data)
{
    CommandPacket packet;
    packet.type = type;
    packet.data = std::move(data);
    // Each call draws one cid from factory.nextCid(), so the order in which packets are built
    // decides their cid order.
    packet.cid = factory.nextCid();
    return packet;
}

} // namespace

CommandPacket buildNewConnect(AbstractCommandFactory& factory)
{
    return makePacket(factory, kNewConnect, std::make_unique<NewConnectData>());
}

CommandPacket buildExit(AbstractCommandFactory& factory)
{
    return makePacket(factory, kExit, std::make_unique<ExitData>());
}

CommandPacket buildJAbort(AbstractCommandFactory& factory, std::int32_t uid, std::int32_t jid)
{
    return makePacket(factory, kJAbort, std::make_unique<JAbortData>(uid, jid));
}

CommandPacket buildJIn(AbstractCommandFactory& factory, std::int32_t uid, std::int32_t jid, std::string msg)
{
    return makePacket(factory, kJIn, std::make_unique<JInData>(uid, jid, std::move(msg)));
}

} // namespace tarn::common

namespace tarn::client {

using namespace common;

CommandPacket buildNewUser(
    AbstractCommandFactory& factory, std::string name, std::string password, std::string description)
{
    // A first login is the uid overload called with uid 0.
    return buildNewUser(factory, 0, std::move(name), std::move(password), std::move(description));
}

CommandPacket buildNewUser(AbstractCommandFactory& factory, std::int32_t uid, std::string name,
    std::string password, std::string description)
{
    return makePacket(factory, kNewUser,
        std::make_unique<NewUserData>(uid, std::move(name), std::move(password), std::move(description)));
}

CommandPacket buildAskInfo(AbstractCommandFactory& factory, std::int32_t uid)
{
    // Both the worker list and the organization are left empty; each variant below fills just one
    // of them.
    return makePacket(factory, kAskInfo, std::make_unique<AskInfoData>(uid, std::vector<std::int32_t>(), ""));
}

CommandPacket buildAskInfoForWorkers(
    AbstractCommandFactory& factory, std::int32_t uid, std::vector<std::int32_t> workerIds)
{
    return makePacket(factory, kAskInfo, std::make_unique<AskInfoData>(uid, std::move(workerIds), ""));
}

CommandPacket buildAskInfoForOrganization(
    AbstractCommandFactory& factory, std::int32_t uid, std::string organization)
{
    return makePacket(factory, kAskInfo,
        std::make_unique<AskInfoData>(uid, std::vector<std::int32_t>(), std::move(organization)));
}

CommandPacket buildWSelect(AbstractCommandFactory& factory, std::int32_t uid,
    std::vector<std::int32_t> workerIds, std::int32_t priority, std::int32_t maxCore)
{
    // Selection by ids sends an empty filter list and passes maxCore through.
    return makePacket(factory, kWSelect,
        std::make_unique<WSelectData>(
            uid, std::move(workerIds), maxCore, std::vector<WorkerFilter>(), priority));
}

CommandPacket buildWSelect(AbstractCommandFactory& factory, std::int32_t uid,
    std::vector<WorkerFilter> filters, std::int32_t priority)
{
    // Selection by filters sends an empty id list and a maxCore of 0.
    return makePacket(factory, kWSelect,
        std::make_unique<WSelectData>(uid, std::vector<std::int32_t>(), 0, std::move(filters), priority));
}

CommandPacket buildJSubmit(AbstractCommandFactory& factory, std::int32_t uid, std::int32_t jid,
    std::string appName, std::string appVersion, std::int32_t priority, std::int32_t cores, bool abortable,
    std::string avgTime, std::string maxTime, std::string argument)
{
    // The arguments are moved into JSubmitData in the same order as the parameters list them.
    return makePacket(factory, kJSubmit,
        std::make_unique<JSubmitData>(uid, jid, std::move(appName), std::move(appVersion), priority, cores,
            abortable, std::move(avgTime), std::move(maxTime), std::move(argument)));
}

} // namespace tarn::client
