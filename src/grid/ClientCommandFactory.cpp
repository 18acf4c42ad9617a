/*
 * Names the client's command types and creates the data objects for the messages a client reads,
 * handing every other type to AbstractCommandFactory. Names and types map through one table, whose
 * order must follow the type numbers from kNewUser to kJDone. nameOf and typeOf are inverses over
 * that range.
 */
#include "grid/ClientCommandFactory.h"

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
#include "grid/message/WInfoData.h"
#include "grid/message/WLostData.h"
#include "grid/message/WSelectAckData.h"

#include <array>

namespace tarn::client {

using namespace common;

namespace {

// The table assumes the types from kNewUser to kJDone are consecutive; kNames holds kJDone -
// kNewUser + 1 entries, 20 as listed.
constexpr CommandType kFirstClientType = kNewUser;
constexpr CommandType kLastClientType = kJDone;

// Indexed by type - kFirstClientType.
constexpr std::array<std::string_view, kLastClientType - kFirstClientType + 1> kNames = {
    "NEW_USER",
    "ASK_INFO",
    "WSELECT",
    "JSUBMIT",
    "JABORT",
    "JIN",
    "INIT_USER",
    "REJECT_USER",
    "WLOST",
    "WINFO",
    "WSELECT_ACK",
    "JNEXT",
    "JSUBMIT_ACK",
    "JABORT_ACK",
    "JASSIGNDONE",
    "JDOING",
    "JMSG",
    "JFAIL",
    "JDROP",
    "JDONE",
};

bool isClientType(CommandType type)
{
    // Both bounds are inclusive, so kNewUser and kJDone are both client types.
    return type >= kFirstClientType && type <= kLastClientType;
}

} // namespace

std::unique_ptr<CommandData> ClientCommandFactory::create(CommandType type) const
{
    switch (type) {
    case kNewUser:
    case kAskInfo:
    case kWSelect:
    case kJSubmit:
    case kJAbort:
    case kJIn:
        // The client's outgoing types get no data object here instead of falling through to the
        // base factory.
        return nullptr;
    case kInitUser:
        return std::make_unique<InitUserData>();
    case kRejectUser:
        return std::make_unique<RejectUserData>();
    case kWLost:
        return std::make_unique<WLostData>();
    case kWInfo:
        return std::make_unique<WInfoData>();
    case kWSelectAck:
        return std::make_unique<WSelectAckData>();
    case kJNext:
        return std::make_unique<JNextData>();
    case kJSubmitAck:
        return std::make_unique<JSubmitAckData>();
    case kJAbortAck:
        return std::make_unique<JAbortAckData>();
    case kJAssignDone:
        return std::make_unique<JAssignDoneData>();
    case kJDoing:
        return std::make_unique<JDoingData>();
    case kJMsg:
        return std::make_unique<JMsgData>();
    case kJFail:
        return std::make_unique<JFailData>();
    case kJDrop:
        return std::make_unique<JDropData>();
    case kJDone:
        return std::make_unique<JDoneData>();
    default:
        return AbstractCommandFactory::create(type);
    }
}

std::string_view ClientCommandFactory::nameOf(CommandType type) const
{
    if (isClientType(type))
        return kNames[static_cast<std::size_t>(type - kFirstClientType)];
    return AbstractCommandFactory::nameOf(type);
}

CommandType ClientCommandFactory::typeOf(std::string_view name) const
{
    // A linear, exact, case-sensitive search. "JNEXT" is found at i = 11 and returns
    // kFirstClientType + 11; a name not in the table goes to the base factory.
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name)
            return static_cast<CommandType>(kFirstClientType + static_cast<int>(i));
    }
    return AbstractCommandFactory::typeOf(name);
}

} // namespace tarn::client
