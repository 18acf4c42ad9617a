/*
 * Runs the client's side of one broker session. Outgoing operations build a packet with the client
 * factory and pass it through dispatch, and incoming packets also arrive at dispatch after
 * beforeDispatch has seen them. dispatch sorts packets by command type: requests are posted only
 * while a user id is held, NEW_USER is posted at any time, INIT_USER and REJECT_USER settle the
 * login, and worker and job messages reach the handlers only when their uid matches the held one.
 * userId_ is the shared state: nonzero means logged in, and in this file logout and the INIT_USER
 * handling set it. Types outside the client's set fall through to the base agent.
 */
#include "grid/BrokerAgent.h"

#include "grid/CommandBuilders.h"
#include "grid/GridLog.h"
#include "grid/message/InitUserData.h"
#include "grid/message/JAbortAckData.h"
#include "grid/message/JAssignDoneData.h"
#include "grid/message/JDoingData.h"
#include "grid/message/JDoneData.h"
#include "grid/message/JDropData.h"
#include "grid/message/JFailData.h"
#include "grid/message/JMsgData.h"
#include "grid/message/JNextData.h"
#include "grid/message/JSubmitAckData.h"
#include "grid/message/RejectUserData.h"
#include "grid/message/UnknownData.h"
#include "grid/message/WInfoData.h"
#include "grid/message/WLostData.h"
#include "grid/message/WSelectAckData.h"

namespace tarn::client {

using common::CommandPacket;

namespace {

// Passed to onLogin as its code and message when INIT_USER arrives while no user is held.
constexpr const char* kLoginSuccessCode = "001";
constexpr const char* kLoginSuccessMessage = "Authorization success.";

// The user id an incoming session or job command carries.
std::int32_t uidOf(const CommandPacket& packet)
{
    // Tries each incoming data type in turn. A packet whose data matches none of them yields 0.
    // dispatch only asks for this while logged in, when userId_ is nonzero, so such a packet
    // always fails forThisUser and is ignored.
    if (const auto* data = packet.dataAs<WLostData>())
        return data->uid();
    if (const auto* data = packet.dataAs<WInfoData>())
        return data->uid();
    if (const auto* data = packet.dataAs<WSelectAckData>())
        return data->uid();
    if (const auto* data = packet.dataAs<JNextData>())
        return data->uid();
    if (const auto* data = packet.dataAs<JSubmitAckData>())
        return data->uid();
    if (const auto* data = packet.dataAs<common::JAbortAckData>())
        return data->uid();
    if (const auto* data = packet.dataAs<JAssignDoneData>())
        return data->uid();
    if (const auto* data = packet.dataAs<common::JDoingData>())
        return data->uid();
    if (const auto* data = packet.dataAs<common::JMsgData>())
        return data->uid();
    if (const auto* data = packet.dataAs<common::JFailData>())
        return data->uid();
    if (const auto* data = packet.dataAs<JDropData>())
        return data->uid();
    if (const auto* data = packet.dataAs<JDoneData>())
        return data->uid();
    return 0;
}

} // namespace

// The base agent is given this agent's own ClientCommandFactory member, so the client's command
// types are named and created through it.
BrokerAgent::BrokerAgent(HandlerInterface& handler, JobHandlerInterface& jobHandler)
    : BaseBrokerAgent(factory_, handler)
    , handler_(handler)
    , jobHandler_(jobHandler)
{
}

void BrokerAgent::beforeDispatch(const CommandPacket& packet)
{
    // A broker that counts anew (a new session) must not have its packets
    // taken for duplicates.
    const auto* user = packet.dataAs<InitUserData>();
    // Resets only for an INIT_USER whose cid is 1 and whose uid differs from the held one. For
    // example, with 0 held before the first login, an INIT_USER with uid 7 and cid 1 resets, while
    // another one with uid 7 afterwards does not.
    if (packet.type == common::kInitUser && user && packet.cid == 1 && user->uid() != userId_)
        resetConnectionState();
}

bool BrokerAgent::forThisUser(const CommandPacket& packet, std::int32_t uid)
{
    if (uid == userId_)
        return true;
    // The command is named through the factory. For example, a JDONE for uid 9 while 4 is held is
    // logged at level 2, and dispatch then returns 0 for it.
    common::gridLogWrite(2, "receive",
        std::string(factory().nameOf(packet.type)) + " for user id " + std::to_string(uid) + ", not ours ("
            + std::to_string(userId_) + "): ignored.");
    return false;
}

int BrokerAgent::dispatch(CommandPacket packet)
{
    // Returns 0 for an incoming packet that was handled or ignored, kNotLoggedIn when a request or
    // user message comes without a held user, and otherwise what post or the base dispatch
    // returns.
    switch (packet.type) {
    case common::kUnknown:
        if (const auto* data = packet.dataAs<common::UnknownData>())
            handler_.onUnknown(data->text());
        return 0;
    case common::kAskInfo:
    case common::kWSelect:
    case common::kJSubmit:
    case common::kJAbort:
    case common::kJIn:
        // Outgoing requests need a held user, since their builders embed userId_.
        if (!loggedIn())
            return kNotLoggedIn;
        return post(std::move(packet));
    // NEW_USER skips the login check because it is the command that logs a user in.
    case common::kNewUser:
        return post(std::move(packet));
    case common::kInitUser: {
        const auto* data = packet.dataAs<InitUserData>();
        // No user held yet: the uid the broker sent becomes the session's user, and the login is
        // reported as successful.
        if (!loggedIn()) {
            userId_ = data->uid();
            handler_.onLogin(kLoginSuccessCode, kLoginSuccessMessage);
        } else if (data->uid() == userId_) {
            // The same uid again: each packet takeSentHistory returns goes back through dispatch,
            // so it passes the login check and post once more under the held user.
            for (CommandPacket& sent : takeSentHistory())
                dispatch(std::move(sent));
        } else {
            // A different uid replaces the held one and only onUserChanged is called; no login
            // success is reported.
            userId_ = data->uid();
            handler_.onUserChanged();
        }
        return 0;
    }
    case common::kRejectUser: {
        const auto* data = packet.dataAs<RejectUserData>();
        // A refusal leaves userId_ as it was and hands the broker's code and message to onLogin.
        handler_.onLogin(data->code(), data->msg());
        return 0;
    }
    case common::kWLost:
    case common::kWInfo:
    case common::kWSelectAck:
    case common::kJNext:
    case common::kJSubmitAck:
    case common::kJAbortAck:
    case common::kJAssignDone:
    case common::kJDoing:
    case common::kJMsg:
    case common::kJFail:
    case common::kJDrop:
    case common::kJDone:
        // Worker and job messages get kNotLoggedIn before a user is held, and 0 when their uid is
        // another user's.
        if (!loggedIn())
            return kNotLoggedIn;
        if (!forThisUser(packet, uidOf(packet)))
            return 0;
        return dispatchJobCommand(packet);
    default:
        return BaseBrokerAgent::dispatch(std::move(packet));
    }
}

int BrokerAgent::dispatchJobCommand(const CommandPacket& packet)
{
    // Picks the handler by data type, in the same order as uidOf. Data of none of these types
    // reaches no handler and still returns 0.
    if (const auto* data = packet.dataAs<WLostData>())
        handler_.onWorkerLost(data->wid());
    else if (const auto* data = packet.dataAs<WInfoData>())
        handler_.onWorkerInfo(data->worker());
    else if (const auto* data = packet.dataAs<WSelectAckData>())
        handler_.onWorkerSelected(data->code(), data->msg(), data->workerList());
    else if (packet.dataAs<JNextData>())
        jobHandler_.onNextJobWanted();
    else if (const auto* data = packet.dataAs<JSubmitAckData>())
        jobHandler_.onJobSubmitted(data->jid(), data->code(), data->msg());
    else if (const auto* data = packet.dataAs<common::JAbortAckData>())
        jobHandler_.onJobAborted(data->jid(), data->wid(), data->code(), data->msg());
    else if (const auto* data = packet.dataAs<JAssignDoneData>())
        jobHandler_.onJobAssigned(data->jid());
    else if (const auto* data = packet.dataAs<common::JDoingData>())
        jobHandler_.onJobDoing(data->jid(), data->wid());
    else if (const auto* data = packet.dataAs<common::JMsgData>())
        jobHandler_.onJobMessage(data->jid(), data->wid(), data->appName(), data->appVersion(), data->msg());
    else if (const auto* data = packet.dataAs<common::JFailData>())
        jobHandler_.onJobFailed(data->jid(), data->wid());
    else if (const auto* data = packet.dataAs<JDropData>())
        jobHandler_.onJobDropped(data->jid(), data->wid());
    else if (const auto* data = packet.dataAs<JDoneData>())
        jobHandler_.onJobDone(data->jid(), data->wid(), data->stime(), data->utime(), data->ktime());
    return 0;
}

int BrokerAgent::login(const std::string& name, const std::string& password, const std::string& description)
{
    // The values are stored before the packet is built so that relogin can send them again.
    if (loggedIn())
        return kAlreadyLoggedIn;
    userName_ = name;
    password_ = password;
    description_ = description;
    // The first-login builder sends uid 0; the INIT_USER reply is what sets userId_.
    return dispatch(buildNewUser(factory_, name, password, description));
}

int BrokerAgent::relogin()
{
    // There is no login check here. With a user held, the same uid is asked for again; after
    // forgetUser, the stored values go out with uid 0, as in a first login.
    return dispatch(buildNewUser(factory_, userId_, userName_, password_, description_));
}

int BrokerAgent::logout()
{
    if (!loggedIn())
        return kNotLoggedIn;
    // Unlike forgetUser, logout also clears the stored login values, so a later relogin would send
    // empty ones.
    userId_ = 0;
    userName_.clear();
    password_.clear();
    description_.clear();
    // EXIT has no case in the client switch, so it goes through BaseBrokerAgent::dispatch after
    // the user id is already cleared.
    return dispatch(common::buildExit(factory_));
}

int BrokerAgent::askInfo()
{
    // Checking before building means a refused request draws no cid from the factory; the same
    // holds for each operation below.
    if (!loggedIn())
        return kNotLoggedIn;
    return dispatch(buildAskInfo(factory_, userId_));
}

int BrokerAgent::askInfo(const std::string& organization)
{
    if (!loggedIn())
        return kNotLoggedIn;
    return dispatch(buildAskInfoForOrganization(factory_, userId_, organization));
}

int BrokerAgent::askInfo(const std::vector<std::int32_t>& workerIds)
{
    if (!loggedIn())
        return kNotLoggedIn;
    return dispatch(buildAskInfoForWorkers(factory_, userId_, workerIds));
}

int BrokerAgent::selectWorker(const std::vector<WorkerFilter>& filters, std::int32_t priority)
{
    if (!loggedIn())
        return kNotLoggedIn;
    return dispatch(buildWSelect(factory_, userId_, filters, priority));
}

int BrokerAgent::selectWorker(
    const std::vector<std::int32_t>& workerIds, std::int32_t priority, std::int32_t maxCore)
{
    if (!loggedIn())
        return kNotLoggedIn;
    return dispatch(buildWSelect(factory_, userId_, workerIds, priority, maxCore));
}

int BrokerAgent::submitJob(std::int32_t jobId, const JobDescription& job)
{
    if (!loggedIn())
        return kNotLoggedIn;
    // The JobDescription fields go to the builder in the order JSubmitData takes them. jobId is
    // the caller's own number.
    return dispatch(buildJSubmit(factory_, userId_, jobId, job.appName, job.appVersion, job.priority,
        job.cores, job.abortable, job.avgTime, job.maxTime, job.argument));
}

int BrokerAgent::abortJob(std::int32_t jobId)
{
    if (!loggedIn())
        return kNotLoggedIn;
    return dispatch(common::buildJAbort(factory_, userId_, jobId));
}

int BrokerAgent::sendJobinput(std::int32_t jobId, const std::string& input)
{
    if (!loggedIn())
        return kNotLoggedIn;
    return dispatch(common::buildJIn(factory_, userId_, jobId, input));
}

} // namespace tarn::client
