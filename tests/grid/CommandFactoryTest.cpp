/*
 * Checks the command factories of the grid client against kTypeTable. Each row pairs a CommandType
 * with its wire name and with the CommandData class, if any, that the client factory creates. The
 * client factory must name and look up every type both ways and create exactly the listed classes.
 * The common AbstractCommandFactory handles only the types up to kUnknown and creates data for
 * just INIT_CONNECT and HEART_BEAT. Unknown values and names fall back to UNKNOWN, and the
 * builders number packets from the factory's counter.
 */
#include "grid/ClientCommandFactory.h"
#include "grid/CommandBuilders.h"
#include "grid/message/HeartBeatData.h"
#include "grid/message/InitConnectData.h"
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

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <typeindex>

using namespace tarn::common;
using namespace tarn::client;

namespace {

// One row of the expected mapping: a command type, its wire name and the class created for it.
struct TypeRow {
    CommandType type;
    const char* name;
    // The class the client factory creates, if any.
    std::optional<std::type_index> created;
};

// Rows up to kUnknown are the connection commands that the common factory also knows; later rows
// are the ones the client factory reads.
const TypeRow kTypeTable[] = {
    {kNewConnect, "NEW_CONNECT", std::nullopt},
    {kExit, "EXIT", std::nullopt},
    {kInitConnect, "INIT_CONNECT", typeid(InitConnectData)},
    {kHeartBeat, "HEART_BEAT", typeid(HeartBeatData)},
    {kUnknown, "UNKNOWN", std::nullopt},
    {kNewUser, "NEW_USER", std::nullopt},
    {kAskInfo, "ASK_INFO", std::nullopt},
    {kWSelect, "WSELECT", std::nullopt},
    {kJSubmit, "JSUBMIT", std::nullopt},
    {kJAbort, "JABORT", std::nullopt},
    {kJIn, "JIN", std::nullopt},
    {kInitUser, "INIT_USER", typeid(InitUserData)},
    {kRejectUser, "REJECT_USER", typeid(RejectUserData)},
    {kWLost, "WLOST", typeid(WLostData)},
    {kWInfo, "WINFO", typeid(WInfoData)},
    {kWSelectAck, "WSELECT_ACK", typeid(WSelectAckData)},
    {kJNext, "JNEXT", typeid(JNextData)},
    {kJSubmitAck, "JSUBMIT_ACK", typeid(JSubmitAckData)},
    {kJAbortAck, "JABORT_ACK", typeid(JAbortAckData)},
    {kJAssignDone, "JASSIGNDONE", typeid(JAssignDoneData)},
    {kJDoing, "JDOING", typeid(JDoingData)},
    {kJMsg, "JMSG", typeid(JMsgData)},
    {kJFail, "JFAIL", typeid(JFailData)},
    {kJDrop, "JDROP", typeid(JDropData)},
    {kJDone, "JDONE", typeid(JDoneData)},
};

} // namespace

TEST(CommandFactoryTest, ClientFactoryMapsEveryTypeOfTheTable)
{
    ClientCommandFactory factory;
    for (const TypeRow& row : kTypeTable) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(factory.nameOf(row.type), row.name);
        EXPECT_EQ(factory.typeOf(row.name), row.type);
        std::unique_ptr<CommandData> data = factory.create(row.type);
        // Stops the row when a class is missing or created unexpectedly, so the next line never
        // dereferences an empty optional.
        ASSERT_EQ(data != nullptr, row.created.has_value());
        if (data) {
            EXPECT_EQ(std::type_index(typeid(*data)), *row.created);
        }
    }
}

TEST(CommandFactoryTest, CommonFactoryKnowsOnlyTheConnectionCommands)
{
    AbstractCommandFactory factory;
    for (const TypeRow& row : kTypeTable) {
        SCOPED_TRACE(row.name);
        // Relies on the numeric order of CommandType: every type up to and including kUnknown is
        // common.
        bool common = row.type <= kUnknown;
        EXPECT_EQ(factory.nameOf(row.type), common ? row.name : "UNKNOWN");
        EXPECT_EQ(factory.typeOf(row.name), common ? row.type : kUnknown);
        // Of the common types, only INIT_CONNECT and HEART_BEAT have data classes to create.
        EXPECT_EQ(factory.create(row.type) != nullptr, row.type == kInitConnect || row.type == kHeartBeat);
    }
}

TEST(CommandFactoryTest, UnknownTypesAndNamesFallBackToUnknown)
{
    ClientCommandFactory factory;
    // Values the factory does not know, including both int32 extremes, are all named UNKNOWN.
    for (std::int32_t type :
        {-1, 25, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()})
        EXPECT_EQ(factory.nameOf(static_cast<CommandType>(type)), "UNKNOWN") << type;
    // Lookup is exact: a change of case, surrounding spaces, a prefix or an extension all miss.
    for (const char* name : {"", "jnext", "JNEXT ", " JNEXT", "JNEX", "JNEXTS", "FOO"})
        EXPECT_EQ(factory.typeOf(name), kUnknown) << name;
}

TEST(CommandFactoryTest, BuildersNumberPacketsFromOneAfterEveryReset)
{
    ClientCommandFactory factory;
    // Each builder takes the next cid from the factory, starting at 1, and counter() reports the
    // last one given.
    EXPECT_EQ(buildNewConnect(factory).cid, 1u);
    EXPECT_EQ(buildNewUser(factory, "a", "b", "c").cid, 2u);
    EXPECT_EQ(buildJAbort(factory, 1, 2).cid, 3u);
    EXPECT_EQ(factory.counter(), 3u);
    // After a reset the next packet is numbered 1 again.
    factory.resetCounter();
    CommandPacket first = buildExit(factory);
    EXPECT_EQ(first.type, kExit);
    EXPECT_EQ(first.cid, 1u);
}
