/*
 * Checks that DocumentSplitter takes bytes in chunks of any size through append and hands out,
 * through next, each document that ends with a closing ROOT tag, keeping everything after that tag
 * pending. A recorded stream of broker replies is cut at every single position, byte by byte, and
 * into random chunk sizes, and each way must give the same documents. The last test checks that
 * data with no closing tag is bounded by a size limit, that this failure sticks until reset, and
 * that documents finished before it are still delivered.
 */
#include "grid/DocumentSplitter.h"

#include "broker-codec/BrokerReplies.h"
#include "grid/ClientCommandFactory.h"
#include "grid/CommandCodec.h"

#include <gtest/gtest.h>
#include <random>

using namespace tarn::common;

namespace {

// A stream as the broker sends it: documents of several commands, one with
// worker jobs, one whose text holds markup and line ends, and junk between
// two documents.
struct RecordedStream {
    // documents holds each written reply, and bytes holds all of them joined in order.
    std::vector<std::string> documents;
    std::string bytes;
};

RecordedStream recordedStream()
{
    // Two jobs are attached so that the WINFO document holds nested job records rather than flat
    // elements only.
    broker::WorkerRecord worker {3, "10.0.0.3", "140.1.1.3", "140.1.1.1", "7001", false, "Linux", "node3",
        "lab", 8, 6, 2, "3.2", "25", "16", "40", "100", "200", {}, "third node"};
    worker.jobs.push_back({42, "10.0.0.9", "alice", "12:00", 1, true, "go"});
    worker.jobs.push_back({43, "10.0.0.8", "bob", "12:01", 2, false, "go"});
    RecordedStream stream;
    // The JMSG text holds CR LF and ROOT tags, and the splitter must not end a document inside it.
    // The last entry starts with junk before its ROOT element.
    stream.documents = {
        broker::writeInitUser(1, 42, "2.1", "001", "ok"),
        broker::writeJNext(2, 42),
        broker::writeWInfo(3, 42, worker),
        broker::writeJMsg(4, 42, 7, 3, "= D4\r\n<ROOT>&</ROOT>"),
        "junk\n" + broker::writeJDone(5, 42, 7, 3, "1", "2", "3"),
    };
    for (const std::string& document : stream.documents)
        stream.bytes += document;
    return stream;
}

// Calls next until it returns an empty optional, so every complete document buffered so far is
// collected.
std::vector<std::string> drain(DocumentSplitter& splitter)
{
    std::vector<std::string> documents;
    while (std::optional<std::string> document = splitter.next())
        documents.push_back(*document);
    return documents;
}

// Each cut is the end offset of a chunk, in ascending order, with the last cut equal to the size
// of bytes. Every append must be accepted, and the splitter is drained after each chunk.
std::vector<std::string> splitInChunks(const std::string& bytes, const std::vector<std::size_t>& cuts)
{
    DocumentSplitter splitter;
    std::vector<std::string> documents;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        EXPECT_TRUE(splitter.append(std::string_view(bytes).substr(from, cut - from)));
        from = cut;
        for (std::string& document : drain(splitter))
            documents.push_back(std::move(document));
    }
    return documents;
}

} // namespace

TEST(DocumentSplitterTest, EveryChunkBoundaryGivesTheSameDocuments)
{
    RecordedStream stream = recordedStream();
    // The stream ends with the closing tag of the last document; the line
    // feed after each closing tag leads the next document.
    std::string bytes = stream.bytes.substr(0, stream.bytes.size() - 1);
    std::vector<std::string> expected = stream.documents;
    // A document runs from the end of the previous closing tag to the end of its own closing tag.
    // For written documents "A\n" and "B\n", the trimmed bytes are "A\nB", which split into "A"
    // and "\nB". So every later document gains the line feed at its front and loses its own
    // trailing one.
    for (std::size_t i = 1; i < expected.size(); ++i)
        expected[i] = "\n" + expected[i].substr(0, expected[i].size() - 1);
    // The first document has nothing before it and only loses its trailing line feed.
    expected[0].pop_back();

    // A cut of 0 makes the first chunk empty, and a cut at the full size makes the second one
    // empty.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut)
        ASSERT_EQ(splitInChunks(bytes, {cut, bytes.size()}), expected) << "cut at " << cut;
    std::vector<std::size_t> everyByte;
    for (std::size_t i = 1; i <= bytes.size(); ++i)
        everyByte.push_back(i);
    EXPECT_EQ(splitInChunks(bytes, everyByte), expected);
}

TEST(DocumentSplitterTest, SplitDocumentsParseAsTheBrokerSentThem)
{
    RecordedStream stream = recordedStream();
    tarn::client::ClientCommandFactory factory;
    DocumentSplitter splitter;
    // A fixed seed gives the same chunk sizes, from 1 to 40 bytes, on every run.
    std::mt19937 random(11);
    std::vector<CommandType> types;
    for (std::size_t from = 0; from < stream.bytes.size();) {
        std::size_t size = std::uniform_int_distribution<std::size_t>(1, 40)(random);
        splitter.append(std::string_view(stream.bytes).substr(from, size));
        from += size;
        for (const std::string& document : drain(splitter))
            types.push_back(parsePacket(document, factory).type);
    }
    // The junk before the last document is text outside ROOT, which the
    // parser skips.
    EXPECT_EQ(types, (std::vector<CommandType> {kInitUser, kJNext, kWInfo, kJMsg, kJDone}));
    // The stream's final line feed follows the last closing tag, so it stays pending.
    EXPECT_EQ(splitter.pending(), "\n");
}

TEST(DocumentSplitterTest, DocumentIsHandedOutOnceItsClosingTagArrives)
{
    DocumentSplitter splitter;
    splitter.append("<ROOT><CMD>JNEXT</CMD>");
    EXPECT_FALSE(splitter.next());
    // The closing tag is split across two appends, and nothing is handed out until it is complete.
    splitter.append("<UID>1</UID><CID>1</CID></RO");
    EXPECT_FALSE(splitter.next());
    splitter.append("OT>\n<ROOT><CMD>HEART_BEAT</CMD><CID>2</CID></ROOT>\n<ROOT>");
    EXPECT_EQ(drain(splitter),
        (std::vector<std::string> {"<ROOT><CMD>JNEXT</CMD><UID>1</UID><CID>1</CID></ROOT>",
            "\n<ROOT><CMD>HEART_BEAT</CMD><CID>2</CID></ROOT>"}));
    // The seven bytes are the line feed and an unfinished opening tag.
    EXPECT_EQ(splitter.pending(), "\n<ROOT>");
    EXPECT_EQ(splitter.pendingSize(), 7u);
}

TEST(DocumentSplitterTest, EndlessDocumentIsAnErrorNotUnboundedMemory)
{
    // The limit counts only the bytes after the last closing tag. The 213-byte document is
    // accepted because it closes within its chunk.
    DocumentSplitter splitter(64);
    EXPECT_TRUE(splitter.append("<ROOT>" + std::string(200, 'a') + "</ROOT>"));
    // 64 bytes are pending, exactly the limit, and are still accepted. One more byte goes past the
    // limit.
    EXPECT_TRUE(splitter.append(std::string(64, 'b')));
    EXPECT_FALSE(splitter.append("b"));
    EXPECT_TRUE(splitter.failed());
    // Once failed, the splitter refuses further data, even data that would close the document.
    EXPECT_FALSE(splitter.append("</ROOT>"));
    // The document completed before the limit was passed is still delivered.
    EXPECT_EQ(drain(splitter), std::vector<std::string> {"<ROOT>" + std::string(200, 'a') + "</ROOT>"});
    // The unfinished bytes are thrown away on failure.
    EXPECT_EQ(splitter.pendingSize(), 0u);

    splitter.reset();
    EXPECT_FALSE(splitter.failed());
    // After reset the splitter works again. A self-closing ROOT at the front does not end the
    // document; only the closing tag does.
    EXPECT_TRUE(splitter.append("<ROOT/></ROOT>"));
    EXPECT_EQ(drain(splitter), std::vector<std::string> {"<ROOT/></ROOT>"});

    DocumentSplitter standard;
    std::string chunk(65536, 'x');
    bool accepted = true;
    std::size_t sent = 0;
    // The default limit is kMaxDocumentSize, and data is sent in 64 KiB chunks. The expected total
    // shows that the append which first takes the pending bytes past the limit is the one refused.
    while (accepted && sent <= kMaxDocumentSize) {
        accepted = standard.append(chunk);
        sent += chunk.size();
    }
    EXPECT_FALSE(accepted);
    EXPECT_EQ(sent, kMaxDocumentSize + chunk.size());
    EXPECT_EQ(standard.pendingSize(), 0u);
}
