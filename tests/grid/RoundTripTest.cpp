/*
 * Round-trips every command through both codecs. Documents from the broker-side writers are parsed
 * with the client's ClientCommandFactory, and packets from the client builders are serialized and
 * read back by the broker-side reader. The helpers readAs, received and requestAs check the
 * command type and cid on each crossing. They turn an unreadable or mistyped result into a
 * recorded failure plus a default value, so one bad command does not stop the rest of a test.
 * kTrickyTexts checks that message bodies keep every byte in both directions, and the last test
 * lists documents the broker reader must refuse.
 */
#include "broker-codec/BrokerReplies.h"
#include "broker-codec/ClientRequests.h"
#include "grid/ClientCommandFactory.h"
#include "grid/CommandBuilders.h"
#include "grid/CommandCodec.h"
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

using namespace tarn::common;
using namespace tarn::client;

namespace {

// Texts that a naive codec would change: markup characters, every kind of
// line end, white space at the edges or alone, Big5 whose trail bytes are
// "\" and "]", UTF-8, low control bytes, the closing tag of the framing.
const std::vector<std::string> kTrickyTexts = {
    "= D4 0.52 1200",
    "a<b>&c\"d'e",
    "line1\r\nline2\r\n",
    "lf\n\rcr\rend",
    "  lead and trail  ",
    " ",
    "   ",
    "\t",
    "\xa5\\\xa6]\xb3\x5c",
    "\xe5\x9c\x8d\xe6\xa3\x8b",
    std::string("\x01\x02\x1b\x1f", 4),
    "</ROOT>]]>&amp;",
    std::string(10000, 'w') + "\r\n",
};

// Reads text as the client does; a message of another class fails the test.
template <typename T> std::unique_ptr<T> readAs(const std::string& text, CommandType type, std::uint32_t cid)
{
    ClientCommandFactory factory;
    // parsePacket picks the data class through the factory, from the command name in the text.
    CommandPacket packet = parsePacket(text, factory);
    EXPECT_EQ(packet.type, type) << text;
    EXPECT_EQ(packet.cid, cid);
    // dynamic_cast confirms the parsed data has class T. On success, release() hands ownership
    // from packet.data to the returned pointer so the object is not deleted twice.
    if (auto* data = dynamic_cast<T*>(packet.data.get())) {
        packet.data.release();
        return std::unique_ptr<T>(data);
    }
    ADD_FAILURE() << "unreadable: " << text;
    // A default-constructed T lets the caller keep reading fields after the failure has been
    // recorded.
    return std::make_unique<T>();
}

broker::ReceivedRequest received(const CommandPacket& packet)
{
    ClientCommandFactory factory;
    // Serializes with the client's own factory, so the command name the broker compares against
    // comes from factory.nameOf.
    std::string text = serializePacket(packet, factory);
    std::optional<broker::ReceivedRequest> request = broker::readClientRequest(text);
    if (!request) {
        ADD_FAILURE() << "the broker cannot read: " << text;
        // Returns an empty request so the calling test can go on after the recorded failure.
        return {};
    }
    EXPECT_EQ(request->command, factory.nameOf(packet.type));
    EXPECT_EQ(request->cid, packet.cid);
    return *request;
}

template <typename T> T requestAs(const CommandPacket& packet)
{
    broker::ReceivedRequest request = received(packet);
    // get_if yields null when the broker decoded the text as a different request kind than T.
    const T* body = std::get_if<T>(&request.request);
    if (!body) {
        ADD_FAILURE() << "other request kind";
        return {};
    }
    return *body;
}

} // namespace

TEST(RoundTripTest, EveryBrokerCommandReachesTheClient)
{
    // Markup characters and a CRLF in one text, used as the message of every command below that
    // carries one.
    const std::string text = "msg <&> \r\n end";

    // The broker writes address and port as one host:port text; the client hands them back as
    // separate address() and port() values.
    auto connect = readAs<InitConnectData>(broker::writeInitConnect(1, "127.0.0.1:7001"), kInitConnect, 1);
    EXPECT_EQ(connect->address(), "127.0.0.1");
    EXPECT_EQ(connect->port(), 7001);

    // The writer takes only a cid, so type and cid are all there is to check.
    readAs<HeartBeatData>(broker::writeHeartBeat(2), kHeartBeat, 2);

    auto user = readAs<InitUserData>(broker::writeInitUser(3, 42, "2.1", "001", text), kInitUser, 3);
    EXPECT_EQ(std::tuple(user->uid(), user->bVersion(), user->code(), user->msg()),
        std::tuple(42, "2.1", "001", text));

    auto reject = readAs<RejectUserData>(broker::writeRejectUser(4, "2.1", "003", text), kRejectUser, 4);
    EXPECT_EQ(std::tuple(reject->bVersion(), reject->code(), reject->msg()), std::tuple("2.1", "003", text));

    auto lost = readAs<WLostData>(broker::writeWLost(5, 42, 17), kWLost, 5);
    EXPECT_EQ(std::tuple(lost->uid(), lost->wid()), std::tuple(42, 17));

    auto selected
        = readAs<WSelectAckData>(broker::writeWSelectAck(6, 42, "001", text, {3, 5, 8}), kWSelectAck, 6);
    EXPECT_EQ(std::tuple(selected->uid(), selected->code(), selected->msg()), std::tuple(42, "001", text));
    // The worker list keeps both the order and the count the writer was given.
    EXPECT_EQ(selected->workerList(), (std::vector<std::int32_t> {3, 5, 8}));

    EXPECT_EQ(readAs<JNextData>(broker::writeJNext(7, 42), kJNext, 7)->uid(), 42);

    auto submitted = readAs<JSubmitAckData>(broker::writeJSubmitAck(8, 42, 9, "002", text), kJSubmitAck, 8);
    EXPECT_EQ(std::tuple(submitted->uid(), submitted->jid(), submitted->code(), submitted->msg()),
        std::tuple(42, 9, "002", text));

    auto aborted = readAs<JAbortAckData>(broker::writeJAbortAck(9, 42, 9, 17, "001", text), kJAbortAck, 9);
    EXPECT_EQ(std::tuple(aborted->uid(), aborted->jid(), aborted->wid(), aborted->code(), aborted->msg()),
        std::tuple(42, 9, 17, "001", text));

    auto assigned = readAs<JAssignDoneData>(broker::writeJAssignDone(10, 42, 9), kJAssignDone, 10);
    EXPECT_EQ(std::tuple(assigned->uid(), assigned->jid()), std::tuple(42, 9));

    auto doing = readAs<JDoingData>(broker::writeJDoing(11, 42, 9, 17), kJDoing, 11);
    EXPECT_EQ(std::tuple(doing->uid(), doing->jid(), doing->wid()), std::tuple(42, 9, 17));

    auto message = readAs<JMsgData>(broker::writeJMsg(12, 42, 9, 17, text, "go", "1.0"), kJMsg, 12);
    EXPECT_EQ(std::tuple(message->uid(), message->jid(), message->wid(), message->msg()),
        std::tuple(42, 9, 17, text));
    // The writer is given an app name and version, yet the client's JMsgData reports both as
    // empty.
    EXPECT_EQ(message->appName(), "");
    EXPECT_EQ(message->appVersion(), "");

    auto failed = readAs<JFailData>(broker::writeJFail(13, 42, 9, 17, "004", text), kJFail, 13);
    EXPECT_EQ(std::tuple(failed->uid(), failed->jid(), failed->wid(), failed->code(), failed->msg()),
        std::tuple(42, 9, 17, "004", text));

    auto dropped = readAs<JDropData>(broker::writeJDrop(14, 42, 9, 17, "005", text), kJDrop, 14);
    EXPECT_EQ(std::tuple(dropped->uid(), dropped->jid(), dropped->wid(), dropped->code(), dropped->msg()),
        std::tuple(42, 9, 17, "005", text));

    // The times stay texts end to end, so the client sees exactly the strings the broker wrote.
    auto done = readAs<JDoneData>(broker::writeJDone(15, 42, 9, 17, "1.5", "1.25", "0.25"), kJDone, 15);
    EXPECT_EQ(std::tuple(done->uid(), done->jid(), done->wid(), done->stime(), done->utime(), done->ktime()),
        std::tuple(42, 9, 17, "1.5", "1.25", "0.25"));
}

TEST(RoundTripTest, WorkerInformationArrivesWhole)
{
    // Markup in the host and organization names and a CRLF in the description test escaping inside
    // the nested record. The second job carries a negative number and a false flag to cover those
    // values.
    broker::WorkerRecord record {17, "10.0.0.2", "140.1.1.2", "140.1.1.1", "7001", true, "Linux", "node<2>",
        "lab & co", 16, 12, 4, "3.2GHz", "25%", "64GB", "40%", "1000", "2000", {},
        "a worker\r\nwith two lines"};
    record.jobs.push_back({42, "10.0.0.9", "alice", "12:00", 3, true, "go"});
    record.jobs.push_back({43, "10.0.0.8", "bob", "12:05", -1, false, "chess"});

    auto info = readAs<WInfoData>(broker::writeWInfo(21, 42, record), kWInfo, 21);
    EXPECT_EQ(info->uid(), 42);
    // WorkerRecord and WorkerInfo are distinct types, so the expectation is rebuilt field by field
    // in the same order.
    WorkerInfo expected {17, "10.0.0.2", "140.1.1.2", "140.1.1.1", "7001", true, "Linux", "node<2>",
        "lab & co", 16, 12, 4, "3.2GHz", "25%", "64GB", "40%", "1000", "2000",
        {{42, "10.0.0.9", "alice", "12:00", 3, true, "go"},
            {43, "10.0.0.8", "bob", "12:05", -1, false, "chess"}},
        "a worker\r\nwith two lines"};
    EXPECT_EQ(info->worker(), expected);
}

TEST(RoundTripTest, MessageTextsKeepTheirBytesBothWays)
{
    ClientCommandFactory factory;
    for (const std::string& text : kTrickyTexts) {
        // Only the first 40 characters are traced, so the 10000-character text does not flood the
        // failure output.
        SCOPED_TRACE(testing::PrintToString(text.substr(0, 40)));
        // Broker to client through JMSG first, then client to broker through JIN, both with the
        // same text.
        EXPECT_EQ(readAs<JMsgData>(broker::writeJMsg(1, 1, 2, 3, text), kJMsg, 1)->msg(), text);
        EXPECT_EQ(requestAs<broker::JInRequest>(buildJIn(factory, 1, 2, text)).message, text);
    }
}

TEST(RoundTripTest, EveryClientCommandReachesTheBroker)
{
    ClientCommandFactory factory;
    EXPECT_TRUE(
        std::holds_alternative<broker::NewConnectRequest>(received(buildNewConnect(factory)).request));
    EXPECT_TRUE(std::holds_alternative<broker::ExitRequest>(received(buildExit(factory)).request));

    // Without a uid the broker sees an absent uid, not zero. The builder fills in the client
    // version 1.02 itself.
    EXPECT_EQ(requestAs<broker::NewUserRequest>(buildNewUser(factory, "alice", "p<w>d", "")),
        (broker::NewUserRequest {std::nullopt, "1.02", "alice", "p<w>d", ""}));
    EXPECT_EQ(requestAs<broker::NewUserRequest>(buildNewUser(factory, 42, "alice", "pw", "lab")),
        (broker::NewUserRequest {42, "1.02", "alice", "pw", "lab"}));

    EXPECT_EQ(
        requestAs<broker::AskInfoRequest>(buildAskInfo(factory, 42)), (broker::AskInfoRequest {42, {}, {}}));
    // Negative worker ids keep their sign through the codec.
    EXPECT_EQ(requestAs<broker::AskInfoRequest>(buildAskInfoForWorkers(factory, 42, {3, 5, -8})),
        (broker::AskInfoRequest {42, std::vector<std::int32_t> {3, 5, -8}, {}}));
    EXPECT_EQ(requestAs<broker::AskInfoRequest>(buildAskInfoForOrganization(factory, 42, "NTU CSIE")),
        (broker::AskInfoRequest {42, {}, "NTU CSIE"}));

    // The two numbers come out in the reverse of their builder order: 2 lands in the last field
    // and 16 in the third.
    EXPECT_EQ(
        requestAs<broker::WSelectRequest>(buildWSelect(factory, 42, std::vector<std::int32_t> {4, 9}, 2, 16)),
        (broker::WSelectRequest {42, std::vector<std::int32_t> {4, 9}, 16, {}, 2}));
    // Each WorkerFilter becomes one group of key/value pairs. The empty second filter still yields
    // an empty group instead of being dropped.
    WorkerFilter filter;
    filter.allowVirtual = false;
    filter.organization = "lab";
    filter.coreAvailable = 2;
    filter.ramUsage = "30";
    broker::WSelectRequest byFilters
        = requestAs<broker::WSelectRequest>(buildWSelect(factory, 42, {filter, {}}, 1));
    // Selecting by filters leaves the worker ids and the third field absent. allowVirtual false is
    // sent as VM "0", and numbers go as decimal texts.
    EXPECT_EQ(byFilters,
        (broker::WSelectRequest {42, std::nullopt, std::nullopt,
            {{{{"VM", "0"}, {"ORG", "lab"}, {"CORE_AVAILABLE", "2"}, {"RAN_USAGE", "30"}}}, {}}, 1}));

    // With the flag false, three fields come back absent: the number after the priority and both
    // texts after the flag, even the non-empty "60". With the flag true in the next case, all
    // three are kept, and the empty text arrives present but empty.
    EXPECT_EQ(requestAs<broker::JSubmitRequest>(
                  buildJSubmit(factory, 42, 7, "go", "1.0", 3, 1, false, "", "60", "genmove b\r\nquit")),
        (broker::JSubmitRequest {
            42, 7, "go", "1.0", 3, std::nullopt, false, std::nullopt, std::nullopt, "genmove b\r\nquit"}));
    EXPECT_EQ(requestAs<broker::JSubmitRequest>(
                  buildJSubmit(factory, 42, 8, "go", "1.0", 0, 4, true, "10", "", "x")),
        (broker::JSubmitRequest {42, 8, "go", "1.0", 0, 4, true, "10", "", "x"}));

    EXPECT_EQ(requestAs<broker::JAbortRequest>(buildJAbort(factory, 42, 7)), (broker::JAbortRequest {42, 7}));
    // An empty message still arrives as a present, empty text.
    EXPECT_EQ(requestAs<broker::JInRequest>(buildJIn(factory, 42, 7, "")), (broker::JInRequest {42, 7, ""}));
}

TEST(RoundTripTest, BrokerReaderRefusesWhatAClientMustNotSend)
{
    // Each document has one fault: no CID, CMD not first, a non-numeric UID, bytes after the root,
    // a DOCTYPE, an unfinished closing tag, a double space inside the WID list, an unknown entity,
    // and a reply command that no client sends.
    const char* refused[] = {
        "<ROOT><CMD>JABORT</CMD><UID>1</UID><JID>2</JID></ROOT>",
        "<ROOT><UID>1</UID><CMD>JABORT</CMD><JID>2</JID><CID>1</CID></ROOT>",
        "<ROOT><CMD>JABORT</CMD><UID>1x</UID><JID>2</JID><CID>1</CID></ROOT>",
        "<ROOT><CMD>JABORT</CMD><UID>1</UID><JID>2</JID><CID>1</CID></ROOT>junk",
        "<!DOCTYPE ROOT><ROOT><CMD>EXIT</CMD><CID>1</CID></ROOT>",
        "<ROOT><CMD>EXIT</CMD><CID>1</CID></ROOT ",
        "<ROOT><CMD>ASK_INFO</CMD><UID>1</UID><WID>3  5</WID><CID>1</CID></ROOT>",
        "<ROOT><CMD>JIN</CMD><UID>1</UID><JID>2</JID><MSG>&bogus;</MSG><CID>1</CID></ROOT>",
        "<ROOT><CMD>JSUBMIT_ACK</CMD><UID>1</UID><CID>1</CID></ROOT>",
    };
    for (const char* text : refused)
        EXPECT_FALSE(broker::readClientRequest(text).has_value()) << text;
}
