/*
 * Checks that each command builder, passed through serializePacket, prints its packet as a ROOT
 * document with one indented element per line in a fixed order, ending with the CID element. Table
 * cases pair a builder lambda with the exact expected text, and each case gets a fresh
 * ClientCommandFactory, so every packet there carries CID 1. The JABORT test advances the factory
 * first to show that the CID comes from the factory's counter. The escaping test sends values
 * through the MSG element of JIN to show how text is encoded.
 */
#include "grid/ClientCommandFactory.h"
#include "grid/CommandBuilders.h"
#include "grid/CommandCodec.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tarn::common;
using namespace tarn::client;

namespace {

// Wraps the given element lines in ROOT and appends CID 1, the CID a fresh factory gives the first
// packet built from it.
std::string document(const std::string& elements)
{
    return "<ROOT>\n" + elements + "    <CID>1</CID>\n</ROOT>\n";
}

// One table row: a label reported when the case fails, a builder that draws on the given factory,
// and the exact text serializePacket must produce.
struct WriterCase {
    const char* name;
    std::function<CommandPacket(AbstractCommandFactory&)> build;
    std::string expected;
};

// Sets every filter field so that each child of FILTER is printed. The expected text shows their
// order, allowVirtual false printed as VM 0, and the RAM usage value printed under the RAN_USAGE
// tag.
WorkerFilter fullFilter()
{
    WorkerFilter filter;
    filter.ip = "10.0.0.5";
    filter.allowVirtual = false;
    filter.os = "Linux";
    filter.hostName = "node1";
    filter.organization = "lab";
    filter.coreNumber = 8;
    filter.coreAvailable = 6;
    filter.cpuSpeed = "3.2";
    filter.cpuUsage = "10";
    filter.ramSize = "16";
    filter.ramUsage = "50";
    filter.intOps = "100";
    filter.floatOps = "200";
    return filter;
}

} // namespace

TEST(CommandWriterTest, JAbortPrintsAsSixLines)
{
    ClientCommandFactory factory;
    // Four nextCid calls use CIDs 1 to 4, so the packet built next is given 5. This shows the
    // builder takes its CID from the factory.
    for (int i = 0; i < 4; ++i)
        factory.nextCid();
    CommandPacket packet = buildJAbort(factory, 12, 7);
    EXPECT_EQ(packet.cid, 5u);
    EXPECT_EQ(serializePacket(packet, factory),
        "<ROOT>\n"
        "    <CMD>JABORT</CMD>\n"
        "    <UID>12</UID>\n"
        "    <JID>7</JID>\n"
        "    <CID>5</CID>\n"
        "</ROOT>\n");
}

TEST(CommandWriterTest, EveryBuilderPrintsItsElementsInOrder)
{
    // The cases show the rules the writer keeps. Empty strings print as self-closing elements
    // (DESC, A_VERSION, MAX_TIME). A first NEW_USER has no UID, while a re-login sends one. In
    // JSUBMIT, a one-core job that is not abortable leaves out CORE, ABORTABLE and both time
    // elements even when a max time of 60 is passed. With four cores and abortable set, all of
    // them appear.
    const WriterCase cases[] = {
        {"new connect", [](auto& f) { return buildNewConnect(f); }, document("    <CMD>NEW_CONNECT</CMD>\n")},
        {"exit", [](auto& f) { return buildExit(f); }, document("    <CMD>EXIT</CMD>\n")},
        {"first login has no UID", [](auto& f) { return buildNewUser(f, "alice", "s3cret", "lab"); },
            document("    <CMD>NEW_USER</CMD>\n"
                     "    <C_VERSION>1.02</C_VERSION>\n"
                     "    <NAME>alice</NAME>\n"
                     "    <PASSWORD>s3cret</PASSWORD>\n"
                     "    <DESC>lab</DESC>\n")},
        {"re-login sends the held UID", [](auto& f) { return buildNewUser(f, 42, "alice", "s3cret", ""); },
            document("    <CMD>NEW_USER</CMD>\n"
                     "    <UID>42</UID>\n"
                     "    <C_VERSION>1.02</C_VERSION>\n"
                     "    <NAME>alice</NAME>\n"
                     "    <PASSWORD>s3cret</PASSWORD>\n"
                     "    <DESC />\n")},
        {"ask all workers", [](auto& f) { return buildAskInfo(f, 42); },
            document("    <CMD>ASK_INFO</CMD>\n"
                     "    <UID>42</UID>\n")},
        {"ask listed workers",
            [](auto& f) {
                // Worker ids print in one element, separated by single spaces and kept in the
                // given order.
                return buildAskInfoForWorkers(f, 42, {3, 5, 8});
            },
            document("    <CMD>ASK_INFO</CMD>\n"
                     "    <UID>42</UID>\n"
                     "    <WID>3 5 8</WID>\n")},
        {"ask one organization", [](auto& f) { return buildAskInfoForOrganization(f, 42, "NTU"); },
            document("    <CMD>ASK_INFO</CMD>\n"
                     "    <UID>42</UID>\n"
                     "    <ORG>NTU</ORG>\n")},
        {"select by worker ids",
            [](auto& f) {
                // Priority 2 is passed before the core limit of 16, yet MAX_CORE prints before
                // PRIORITY. Element order is fixed by the writer, not by the argument order.
                return buildWSelect(f, 42, std::vector<std::int32_t> {4, 9}, 2, 16);
            },
            document("    <CMD>WSELECT</CMD>\n"
                     "    <UID>42</UID>\n"
                     "    <WORKER_LIST>4 9</WORKER_LIST>\n"
                     "    <MAX_CORE>16</MAX_CORE>\n"
                     "    <PRIORITY>2</PRIORITY>\n")},
        {"select by filters",
            [](auto& f) {
                // A default WorkerFilter prints as an empty FILTER element, so the list gives one
                // FILTER per entry, in list order.
                return buildWSelect(f, 42, {fullFilter(), WorkerFilter()}, 1);
            },
            document("    <CMD>WSELECT</CMD>\n"
                     "    <UID>42</UID>\n"
                     "    <FILTER>\n"
                     "        <IP>10.0.0.5</IP>\n"
                     "        <VM>0</VM>\n"
                     "        <OS>Linux</OS>\n"
                     "        <HOSTNAME>node1</HOSTNAME>\n"
                     "        <ORG>lab</ORG>\n"
                     "        <CORE_NUM>8</CORE_NUM>\n"
                     "        <CORE_AVAILABLE>6</CORE_AVAILABLE>\n"
                     "        <CPU_SPEED>3.2</CPU_SPEED>\n"
                     "        <CPU_USAGE>10</CPU_USAGE>\n"
                     "        <RAM_SIZE>16</RAM_SIZE>\n"
                     "        <RAN_USAGE>50</RAN_USAGE>\n"
                     "        <INOPS>100</INOPS>\n"
                     "        <FLOPS>200</FLOPS>\n"
                     "    </FILTER>\n"
                     "    <FILTER />\n"
                     "    <PRIORITY>1</PRIORITY>\n")},
        {"job on one core, not abortable, no times",
            [](auto& f) { return buildJSubmit(f, 42, 7, "go", "1.0", 3, 1, false, "", "60", "genmove b"); },
            document("    <CMD>JSUBMIT</CMD>\n"
                     "    <UID>42</UID>\n"
                     "    <JID>7</JID>\n"
                     "    <APPNAME>go</APPNAME>\n"
                     "    <A_VERSION>1.0</A_VERSION>\n"
                     "    <PRIORITY>3</PRIORITY>\n"
                     "    <ARG>genmove b</ARG>\n")},
        {"abortable job on four cores with an average time",
            [](auto& f) { return buildJSubmit(f, 42, 8, "go", "", 0, 4, true, "10", "", "x"); },
            document("    <CMD>JSUBMIT</CMD>\n"
                     "    <UID>42</UID>\n"
                     "    <JID>8</JID>\n"
                     "    <APPNAME>go</APPNAME>\n"
                     "    <A_VERSION />\n"
                     "    <PRIORITY>0</PRIORITY>\n"
                     "    <CORE>4</CORE>\n"
                     "    <ABORTABLE />\n"
                     "    <AVG_TIME>10</AVG_TIME>\n"
                     "    <MAX_TIME />\n"
                     "    <ARG>x</ARG>\n")},
        {"job input", [](auto& f) { return buildJIn(f, 42, 7, "play b D4"); },
            document("    <CMD>JIN</CMD>\n"
                     "    <UID>42</UID>\n"
                     "    <JID>7</JID>\n"
                     "    <MSG>play b D4</MSG>\n")},
    };
    for (const WriterCase& c : cases) {
        // A new factory per case keeps every expected document at CID 1.
        ClientCommandFactory factory;
        EXPECT_EQ(serializePacket(c.build(factory), factory), c.expected) << c.name;
    }
}

// Every value goes into the MSG element of a JIN packet, so only the escaping differs from case to
// case.
TEST(CommandWriterTest, TextIsEscapedSoEveryByteSurvives)
{
    struct EscapeCase {
        std::string value;
        std::string printed;
    };
    // Markup characters become named entities. CR, LF, tab and other bytes below 0x20 become
    // upper-case hex character references. Byte 0x7f and higher bytes print unchanged. A value
    // made only of spaces has each space written as a reference, while spaces around other text
    // stay literal.
    const EscapeCase cases[] = {
        {"a<b & \"c\" 'd'>", "a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;"},
        {"line\r\nnext\ttab", "line&#x0D;&#x0A;next&#x09;tab"},
        {std::string("\x01\x1f\x7f", 3), "&#x01;&#x1F;\x7f"},
        {"   ", "&#x20;&#x20;&#x20;"},
        {"  padded  ", "  padded  "},
        {"\xa4\xa4\xa4\xe5 \\ ]", "\xa4\xa4\xa4\xe5 \\ ]"},
        {"", ""},
    };
    for (const EscapeCase& c : cases) {
        ClientCommandFactory factory;
        // An empty value gives the self-closing MSG element, the same rule as the empty DESC in
        // the builder cases.
        std::string expectedMsg = c.printed.empty() ? "    <MSG />\n" : "    <MSG>" + c.printed + "</MSG>\n";
        EXPECT_EQ(serializePacket(buildJIn(factory, 1, 2, c.value), factory),
            document("    <CMD>JIN</CMD>\n    <UID>1</UID>\n    <JID>2</JID>\n" + expectedMsg))
            << c.printed;
    }
}
