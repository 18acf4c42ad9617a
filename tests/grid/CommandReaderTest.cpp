/*
 * Tests parsePacket, which reads XML text into CommandPackets through a ClientCommandFactory. A
 * document that cannot be read becomes a kUnknown packet holding the raw text in UnknownData. It
 * keeps the CID when the document itself parsed, and logs exactly one level-0 line naming the data
 * class when a known command's fields fail. Other tests cover deeply nested, oversized and
 * DTD-carrying documents, and which of several repeated elements is read. They also cover integer
 * conversion in the manner of atoi, address and worker-list splitting, WINFO job collection and
 * the defaults of freshly created data.
 */
#include "GridLogCapture.h"
#include "grid/ClientCommandFactory.h"
#include "grid/CommandCodec.h"
#include "grid/ProtocolLimits.h"
#include "grid/message/InitConnectData.h"
#include "grid/message/JDoneData.h"
#include "grid/message/JFailData.h"
#include "grid/message/JMsgData.h"
#include "grid/message/JNextData.h"
#include "grid/message/JSubmitAckData.h"
#include "grid/message/UnknownData.h"
#include "grid/message/WInfoData.h"
#include "grid/message/WSelectAckData.h"

#include <gtest/gtest.h>
#include <iomanip>
#include <sstream>

using namespace tarn::common;
using namespace tarn::client;

namespace {

// A document whose ROOT holds CMD, the given elements and CID.
std::string doc(const std::string& command, const std::string& elements, const std::string& cid = "9")
{
    // For example, doc("JNEXT", "<UID>1</UID>") gives ROOT with CMD JNEXT, the UID element and CID
    // 9.
    return "<ROOT><CMD>" + command + "</CMD>" + elements + "<CID>" + cid + "</CID></ROOT>";
}

// The start of the level-0 line a failed reader writes.
std::string failureLine(const std::string& className)
{
    // setw(30) right-aligns the text in 30 columns: "JNextData failed." has 17 characters, so it
    // is preceded by 13 spaces.
    std::ostringstream line;
    line << "   [0] [command]" << std::setw(30) << (className + " failed.");
    return line.str();
}

CommandPacket parse(const std::string& text)
{
    // A fresh factory is used for every parse.
    ClientCommandFactory factory;
    return parsePacket(text, factory);
}

} // namespace

TEST(CommandReaderTest, UnreadableDocumentsBecomeUnknownPackets)
{
    struct FailureCase {
        const char* name;
        std::string text;
        std::uint32_t cid;
        // The class named in the log line; empty when nothing is logged.
        std::string logged;
    };
    const std::string jobResult = "<UID>1</UID><JID>2</JID><WID>3</WID><CODE>001</CODE><MSG>m</MSG>";
    // CID 0 marks text that is not a readable ROOT document, or one with no CID; 9 marks a
    // document whose fields were read. Nothing is logged for unknown names, client-to-broker
    // commands, EXIT or UNKNOWN; only a known command whose fields fail is logged.
    const FailureCase cases[] = {
        {"not XML", "hello", 0, ""},
        {"empty text", "", 0, ""},
        {"unclosed element", "<ROOT><CMD>JNEXT</CMD><UID>1</UID><CID>9</CID>", 0, ""},
        {"mismatched end tag", "<ROOT><CMD>JNEXT</CMD><UID>1</UID><CID>9</CID></ROOTS>", 0, ""},
        {"wrong root name", "<RooT><CMD>JNEXT</CMD><UID>1</UID><CID>9</CID></RooT>", 0, ""},
        {"no CMD", "<ROOT><UID>1</UID><CID>9</CID></ROOT>", 0, ""},
        {"empty CMD", "<ROOT><CMD /><UID>1</UID><CID>9</CID></ROOT>", 0, ""},
        {"CMD nested one level too deep", "<ROOT><X><CMD>JNEXT</CMD></X><UID>1</UID><CID>9</CID></ROOT>", 0,
            ""},
        {"unknown command keeps its CID", doc("FOO", "<UID>1</UID>"), 9, ""},
        {"names are case-sensitive", doc("jnext", "<UID>1</UID>"), 9, ""},
        {"client-to-broker command", doc("JSUBMIT", "<UID>1</UID><JID>2</JID>"), 9, ""},
        {"EXIT is not read by a client", doc("EXIT", ""), 9, ""},
        {"UNKNOWN itself", doc("UNKNOWN", ""), 9, ""},
        {"missing UID", doc("JNEXT", ""), 9, "JNextData"},
        {"empty UID", doc("JNEXT", "<UID></UID>"), 9, "JNextData"},
        {"UID with a child instead of text", doc("JNEXT", "<UID><V>1</V></UID>"), 9, "JNextData"},
        {"empty MSG of a submit ack", doc("JSUBMIT_ACK", "<UID>1</UID><JID>2</JID><CODE>001</CODE><MSG />"),
            9, "JSubmitAckData"},
        {"missing MSG element of a job message", doc("JMSG", "<UID>1</UID><JID>2</JID><WID>3</WID>"), 9,
            "JMsgData"},
        {"missing address", doc("INIT_CONNECT", "<CONNECT_ADDRESS/>"), 9, "InitConnectData"},
        {"missing B_VERSION", doc("INIT_USER", "<UID>1</UID><CODE>001</CODE><MSG>ok</MSG>"), 9,
            "InitUserData"},
        {"missing CODE", doc("REJECT_USER", "<B_VERSION>2</B_VERSION><MSG>no</MSG>"), 9, "RejectUserData"},
        {"missing WID", doc("WLOST", "<UID>1</UID>"), 9, "WLostData"},
        {"missing JID", doc("JASSIGNDONE", "<UID>1</UID>"), 9, "JAssignDoneData"},
        {"missing WID of doing", doc("JDOING", "<UID>1</UID><JID>2</JID>"), 9, "JDoingData"},
        {"missing KTIME",
            doc("JDONE", "<UID>1</UID><JID>2</JID><WID>3</WID><STIME>1</STIME><UTIME>2</UTIME>"), 9,
            "JDoneData"},
        {"wrong element name",
            doc("JFAIL", "<UID>1</UID><JID>2</JID><WID>3</WID><CODES>1</CODES><MSG>m</MSG>"), 9, "JFailData"},
        {"missing MSG of a drop", doc("JDROP", "<UID>1</UID><JID>2</JID><WID>3</WID><CODE>1</CODE>"), 9,
            "JDropData"},
        {"missing CODE of an abort ack",
            doc("JABORT_ACK", "<UID>1</UID><JID>2</JID><WID>3</WID><MSG>m</MSG>"), 9, "JAbortAckData"},
        {"missing UID of a selection", doc("WSELECT_ACK", "<CODE>002</CODE><MSG>m</MSG>"), 9,
            "WSelectAckData"},
        {"successful selection without a list",
            doc("WSELECT_ACK", "<UID>1</UID><CODE>001</CODE><MSG>m</MSG>"), 9, ""},
        {"readable message without CID", "<ROOT><CMD>JFAIL</CMD>" + jobResult + "</ROOT>", 0, ""},
        {"CID with junk reads as a number", doc("JNEXT", "", " 12x"), 12, "JNextData"},
    };
    GridLogCapture log;
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty log so its line, or its silence, is checked on its own.
        log.clear();
        CommandPacket packet = parse(c.text);
        EXPECT_EQ(packet.type, kUnknown);
        EXPECT_EQ(packet.cid, c.cid);
        const auto* unknown = packet.dataAs<UnknownData>();
        ASSERT_NE(unknown, nullptr);
        // The unknown packet keeps the input text unchanged.
        EXPECT_EQ(unknown->text(), c.text);
        std::string logText = log.text();
        if (c.logged.empty()) {
            EXPECT_EQ(logText, "");
        } else {
            // rfind with position 0 checks only for a prefix: the line must start with the failure
            // text.
            EXPECT_EQ(logText.rfind(failureLine(c.logged), 0), 0u) << logText;
            // The only CRLF is at the very end, so exactly one line was written.
            EXPECT_EQ(logText.find("\r\n"), logText.size() - 2) << "one line";
        }
    }
}

TEST(CommandReaderTest, HostileDocumentsAreUnknownAndNothingIsExpanded)
{
    std::string deep = "<ROOT><CMD>JNEXT</CMD><UID>1</UID><CID>1</CID>";
    // 500 nested elements follow a complete JNEXT; the depth alone makes the document unknown.
    for (int i = 0; i < 500; ++i)
        deep += "<A>";
    for (int i = 0; i < 500; ++i)
        deep += "</A>";
    deep += "</ROOT>";
    EXPECT_EQ(parse(deep).type, kUnknown);

    // The message alone is kMaxDocumentSize bytes, so the whole document is over the limit. It is
    // rejected before anything, even the CID, is read.
    std::string huge = doc(
        "JMSG", "<UID>1</UID><JID>2</JID><WID>3</WID><MSG>" + std::string(kMaxDocumentSize, 'x') + "</MSG>");
    CommandPacket hugePacket = parse(huge);
    EXPECT_EQ(hugePacket.type, kUnknown);
    EXPECT_EQ(hugePacket.cid, 0u);

    // Neither an internal nor an external entity of a DTD is expanded.
    CommandPacket withDtd
        = parse("<!DOCTYPE ROOT [<!ENTITY in \"expanded\"><!ENTITY ex SYSTEM \"file:///etc/passwd\">]>"
            + doc("JMSG", "<UID>1</UID><JID>2</JID><WID>3</WID><MSG>&in;&ex;</MSG>"));
    const auto* msg = withDtd.dataAs<JMsgData>();
    ASSERT_NE(msg, nullptr);
    // The entity references come back as literal text.
    EXPECT_EQ(msg->msg(), "&in;&ex;");
}

TEST(CommandReaderTest, LookupTakesTheFirstElementAndIgnoresTheRest)
{
    // A declaration, a comment, attributes and unknown elements are all tolerated. For repeated
    // elements the first wins: UID 1, MSG "first" and CID 3.
    CommandPacket packet
        = parse("<?xml version=\"1.0\"?>\n<!-- c -->\n<ROOT a=\"1\"><X/><CMD>JSUBMIT_ACK</CMD>"
                "<UID>1</UID><UID>2</UID><JID b=\"c\">5</JID><CODE>001</CODE><MSG>first</MSG>"
                "<MSG>second</MSG><EXTRA>x</EXTRA><CID>3</CID><CID>4</CID></ROOT>");
    ASSERT_EQ(packet.type, kJSubmitAck);
    EXPECT_EQ(packet.cid, 3u);
    const auto* ack = packet.dataAs<JSubmitAckData>();
    ASSERT_NE(ack, nullptr);
    EXPECT_EQ(ack->uid(), 1);
    EXPECT_EQ(ack->jid(), 5);
    EXPECT_EQ(ack->msg(), "first");
}

TEST(CommandReaderTest, EmptyJobMessageAndEmptyCidAreRead)
{
    // An empty MSG is accepted for JMSG, unlike for JSUBMIT_ACK, and an empty CID reads as 0.
    CommandPacket packet = parse(doc("JMSG", "<UID>1</UID><JID>2</JID><WID>3</WID><MSG />", ""));
    ASSERT_EQ(packet.type, kJMsg);
    EXPECT_EQ(packet.cid, 0u);
    EXPECT_EQ(packet.dataAs<JMsgData>()->msg(), "");
}

TEST(CommandReaderTest, IntegersConvertLikeAtoi)
{
    struct IntCase {
        const char* text;
        std::int32_t uid;
        std::uint32_t cid;
    };
    // Leading blanks are skipped and trailing junk is ignored. The uid saturates at the int32
    // bounds. The cid is unsigned: -7 becomes 2^32 - 7 = 4294967289, a large positive value
    // becomes 4294967295, and a large negative value becomes 2147483648.
    const IntCase cases[] = {
        {"42", 42, 42},
        {"  \t42abc", 42, 42},
        {"+5", 5, 5},
        {"-7", -7, 4294967289u},
        {"abc", 0, 0},
        {"- 3", 0, 0},
        {"99999999999", 2147483647, 4294967295u},
        {"-99999999999", -2147483647 - 1, 2147483648u},
        // 2^64 and beyond saturate instead of wrapping around to 0.
        {"18446744073709551616", 2147483647, 4294967295u},
        {"-18446744073709551616", -2147483647 - 1, 2147483648u},
    };
    for (const IntCase& c : cases) {
        CommandPacket packet = parse(doc("JNEXT", std::string("<UID>") + c.text + "</UID>", c.text));
        ASSERT_EQ(packet.type, kJNext) << c.text;
        EXPECT_EQ(packet.dataAs<JNextData>()->uid(), c.uid) << c.text;
        EXPECT_EQ(packet.cid, c.cid) << c.text;
    }
}

TEST(CommandReaderTest, ConnectAddressSplitsAtColons)
{
    struct AddressCase {
        const char* text;
        const char* address;
        std::uint16_t port;
    };
    // The host is the text before the first colon, and the port is read up to the next colon. No
    // colon, no digits, or a value outside 0..65535 all give port 0.
    const AddressCase cases[] = {
        {"10.0.0.1:5000", "10.0.0.1", 5000},
        {"broker.example", "broker.example", 0},
        {"host:80:extra", "host", 80},
        {":7", "", 7},
        {"host:", "host", 0},
        {"host:abc", "host", 0},
        {"host:65535", "host", 65535},
        {"host:65536", "host", 0},
        {"host:-1", "host", 0},
    };
    for (const AddressCase& c : cases) {
        CommandPacket packet
            = parse(doc("INIT_CONNECT", std::string("<CONNECT_ADDRESS>") + c.text + "</CONNECT_ADDRESS>"));
        const auto* data = packet.dataAs<InitConnectData>();
        ASSERT_NE(data, nullptr) << c.text;
        EXPECT_EQ(data->address(), c.address) << c.text;
        EXPECT_EQ(data->port(), c.port) << c.text;
    }
}

TEST(CommandReaderTest, WorkerListIsReadUpToTheFirstNonNumber)
{
    struct ListCase {
        const char* code;
        const char* list;
        std::vector<std::int32_t> ids;
    };
    // Whitespace of any kind separates ids, and the list ends at the first token that is not
    // wholly a number. "5x" still yields 5 and then ends the list. An out-of-range first token
    // leaves the list empty. With code 002 no list is read at all.
    const ListCase cases[] = {
        {"001", "3 5 8", {3, 5, 8}},
        {"001", " 3\t5\r\n8 ", {3, 5, 8}},
        {"001", "3 x 8", {3}},
        {"001", "3 5x 8", {3, 5}},
        {"001", "+4 -2", {4, -2}},
        {"001", "+-4", {}},
        {"001", "99999999999 1", {}},
        {"002", "3 5 8", {}},
    };
    for (const ListCase& c : cases) {
        CommandPacket packet = parse(doc("WSELECT_ACK",
            std::string("<UID>1</UID><CODE>") + c.code + "</CODE><MSG>m</MSG><WORKER_LIST>" + c.list
                + "</WORKER_LIST>"));
        const auto* ack = packet.dataAs<WSelectAckData>();
        ASSERT_NE(ack, nullptr) << c.list;
        EXPECT_EQ(ack->workerList(), c.ids) << c.list;
    }
    // A failed selection is read without looking for a list.
    EXPECT_EQ(parse(doc("WSELECT_ACK", "<UID>1</UID><CODE>002</CODE><MSG>m</MSG>")).type, kWSelectAck);
}

TEST(CommandReaderTest, WorkerJobsAreTakenInOrderAndFlagsReadAsOne)
{
    // Builds one JOB element with the given user id and LOCKED text; every other field is fixed.
    auto job = [](const std::string& uid, const std::string& locked) {
        return "<JOB><UID>" + uid
            + "</UID><USER_IP>1.2.3.4</USER_IP><USER_NAME>u</USER_NAME><TIME>t</TIME><PRIORITY>2</"
              "PRIORITY><LOCKED>"
            + locked + "</LOCKED><APP_NAME>go</APP_NAME></JOB>";
    };
    // Worker fields as plain elements of ROOT; VM " 1x" reads as 1, so the worker counts as a
    // virtual machine.
    std::string worker
        = "<UID>1</UID><WID>7</WID><INIP>a</INIP><EXIP>b</EXIP><BROKER_IP>c</BROKER_IP>"
          "<BROKER_PORT>d</BROKER_PORT><VM> 1x</VM><OS>e</OS><HOSTNAME>f</HOSTNAME><ORG>g</ORG>"
          "<CORE_NUM>8</CORE_NUM><CORE_AVAILABLE>6</CORE_AVAILABLE><CORE_USED>2</CORE_USED>"
          "<CPU_SPEED>h</CPU_SPEED><CPU_USAGE>i</CPU_USAGE><RAM_SIZE>j</RAM_SIZE>"
          "<RAM_USAGE>k</RAM_USAGE><INOPS>l</INOPS><FLOPS>m</FLOPS>";
    // The JOB elements are spread around the worker fields and a stray element, and are still
    // collected in document order.
    CommandPacket packet = parse(
        doc("WINFO", job("11", "1") + worker + job("12", "2") + "<X/>" + job("13", "01") + "<DESC>n</DESC>"));
    const auto* info = packet.dataAs<WInfoData>();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->worker().virtualMachine);
    ASSERT_EQ(info->worker().jobs.size(), 3u);
    EXPECT_EQ(info->worker().jobs[0].userId, 11);
    // LOCKED is true for "1" and "01", which read as 1, and false for "2".
    EXPECT_TRUE(info->worker().jobs[0].locked);
    EXPECT_EQ(info->worker().jobs[1].userId, 12);
    EXPECT_FALSE(info->worker().jobs[1].locked);
    EXPECT_EQ(info->worker().jobs[2].userId, 13);
    EXPECT_TRUE(info->worker().jobs[2].locked);

    GridLogCapture log;
    std::string brokenJob = job("14", "1");
    // Removing TIME from one job makes the whole WINFO unknown and logs a WInfoData failure.
    brokenJob.erase(brokenJob.find("<TIME>"), std::string("<TIME>t</TIME>").size());
    EXPECT_EQ(parse(doc("WINFO", worker + job("11", "1") + brokenJob + "<DESC>n</DESC>")).type, kUnknown);
    EXPECT_EQ(log.text().rfind(failureLine("WInfoData"), 0), 0u);
}

TEST(CommandReaderTest, FreshMessagesHoldTheirDefaults)
{
    ClientCommandFactory factory;
    auto fail = factory.create(kJFail);
    auto* jfail = dynamic_cast<JFailData*>(fail.get());
    ASSERT_NE(jfail, nullptr);
    // Fresh job results start with uid 0, jid -1 and wid 0.
    EXPECT_EQ(std::tuple(jfail->uid(), jfail->jid(), jfail->wid()), std::tuple(0, -1, 0));
    auto done = factory.create(kJDone);
    auto* jdone = dynamic_cast<JDoneData*>(done.get());
    ASSERT_NE(jdone, nullptr);
    EXPECT_EQ(std::tuple(jdone->uid(), jdone->jid(), jdone->wid()), std::tuple(0, -1, 0));
    auto winfo = factory.create(kWInfo);
    auto* info = dynamic_cast<WInfoData*>(winfo.get());
    ASSERT_NE(info, nullptr);
    // A fresh WINFO starts with uid -1 and a default-constructed WorkerInfo.
    EXPECT_EQ(info->uid(), -1);
    EXPECT_EQ(info->worker(), WorkerInfo());
}
