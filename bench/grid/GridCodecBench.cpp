// Documents framed and read per second from one long broker stream of mixed
// commands, with large WINFO documents among them. The framing alone, the
// reading alone and tinyxml2's bare parse of the same documents give the
// parts and the floor to compare with.
#include "broker-codec/BrokerReplies.h"
#include "grid/ClientCommandFactory.h"
#include "grid/CommandCodec.h"
#include "grid/DocumentSplitter.h"

#include <benchmark/benchmark.h>
#include <random>
#include <tinyxml2.h>

namespace {

using namespace tarn::common;

// The same documents kept apart, for the parse-only cases, and joined in order, for the splitter
// cases.
struct Stream {
    std::vector<std::string> documents;
    std::string bytes;
};

broker::WorkerRecord bigWorker(int id, std::mt19937& random)
{
    broker::WorkerRecord worker {id, "10.0.0.3", "140.1.1.3", "140.1.1.1", "7001", false, "Linux", "node",
        "lab", 64, 20, 44, "3.2GHz", "68%", "256GB", "41%", "123456", "654321", {},
        "a large worker of the grid"};
    // Thirty to sixty jobs per worker are what make a WINFO document large.
    int jobs = std::uniform_int_distribution<int>(30, 60)(random);
    for (int i = 0; i < jobs; ++i)
        worker.jobs.push_back(
            {1000 + i, "10.0.1.7", "researcher", "2024-05-01 12:00:00", i % 5, i % 3 == 0, "go"});
    return worker;
}

// 2000 documents; about one in ten is a WINFO of 4 to 8 KB.
const Stream& mixedStream()
{
    static const Stream stream = [] {
        Stream s;
        std::mt19937 random(2024);
        // Padded with moves to at least 300 characters and ended with CRLF, as one engine answer.
        std::string answer = "= Q16 0.5231 12000 ";
        while (answer.size() < 300)
            answer += "D4 Q4 D16 R3 C14 ";
        answer += "\r\n";
        for (std::uint32_t cid = 1; cid <= 2000; ++cid) {
            int job = static_cast<int>(cid);
            // Ten equally likely cases: WINFO and four other kinds of message one in ten each,
            // JMsg two in ten, and the last three kinds, heartbeats included, one in ten each.
            switch (std::uniform_int_distribution<int>(0, 9)(random)) {
            case 0:
                s.documents.push_back(broker::writeWInfo(cid, 42, bigWorker(job % 50, random)));
                break;
            case 1:
            case 2:
                s.documents.push_back(broker::writeJMsg(cid, 42, job, 3, answer));
                break;
            case 3:
                s.documents.push_back(broker::writeJDone(cid, 42, job, 3, "12.5", "11.9", "0.4"));
                break;
            case 4:
                s.documents.push_back(broker::writeJDoing(cid, 42, job, 3));
                break;
            case 5:
                s.documents.push_back(broker::writeJAssignDone(cid, 42, job));
                break;
            case 6:
                s.documents.push_back(broker::writeJSubmitAck(cid, 42, job, "001", "Job submitted."));
                break;
            case 7:
                s.documents.push_back(broker::writeJNext(cid, 42));
                break;
            case 8:
                s.documents.push_back(broker::writeWLost(cid, 42, job % 50));
                break;
            default:
                s.documents.push_back(broker::writeHeartBeat(cid));
            }
            s.bytes += s.documents.back();
        }
        return s;
    }();
    return stream;
}

// Both counters scale with rounds: 2,000 documents and the whole stream's bytes per round.
void setCounters(benchmark::State& state, const Stream& stream)
{
    auto runs = static_cast<std::int64_t>(state.iterations());
    state.SetItemsProcessed(runs * static_cast<std::int64_t>(stream.documents.size()));
    state.SetBytesProcessed(runs * static_cast<std::int64_t>(stream.bytes.size()));
}

void splitAndParse(benchmark::State& state)
{
    const Stream& stream = mixedStream();
    auto chunk = static_cast<std::size_t>(state.range(0));
    tarn::client::ClientCommandFactory factory;
    for (auto _ : state) {
        DocumentSplitter splitter;
        std::size_t read = 0;
        // Feeds the stream in pieces of the given size. substr clamps the last piece to what is
        // left. At 1460 bytes, a 6 KB WINFO arrives over about five appends, and the splitter must
        // hold the partial document between them.
        for (std::size_t from = 0; from < stream.bytes.size(); from += chunk) {
            splitter.append(std::string_view(stream.bytes).substr(from, chunk));
            while (std::optional<std::string> document = splitter.next()) {
                // Every document in the stream is of a kind the factory knows. Any read as
                // unknown, or lost by the splitter, makes the round skip with an error.
                CommandPacket packet = parsePacket(*document, factory);
                read += packet.type != kUnknown;
            }
        }
        if (read != stream.documents.size())
            state.SkipWithError("a document was not read");
    }
    setCounters(state, stream);
}

void splitOnly(benchmark::State& state)
{
    const Stream& stream = mixedStream();
    auto chunk = static_cast<std::size_t>(state.range(0));
    // The same chunking without parsing. Subtracted from splitAndParse, it leaves the cost of
    // parsing.
    for (auto _ : state) {
        DocumentSplitter splitter;
        for (std::size_t from = 0; from < stream.bytes.size(); from += chunk) {
            splitter.append(std::string_view(stream.bytes).substr(from, chunk));
            while (std::optional<std::string> document = splitter.next())
                benchmark::DoNotOptimize(document->data());
        }
    }
    setCounters(state, stream);
}

void parseOnly(benchmark::State& state)
{
    const Stream& stream = mixedStream();
    tarn::client::ClientCommandFactory factory;
    for (auto _ : state) {
        // Works on the documents already split, so no framing cost is included.
        for (const std::string& document : stream.documents) {
            CommandPacket packet = parsePacket(document, factory);
            benchmark::DoNotOptimize(packet.data.get());
        }
    }
    setCounters(state, stream);
}

void tinyxmlParseOnly(benchmark::State& state)
{
    const Stream& stream = mixedStream();
    for (auto _ : state) {
        for (const std::string& document : stream.documents) {
            // Entities are processed and whitespace kept, giving the floor a bare DOM parse sets.
            tinyxml2::XMLDocument xml(true, tinyxml2::PRESERVE_WHITESPACE);
            benchmark::DoNotOptimize(xml.Parse(document.data(), document.size()));
        }
    }
    setCounters(state, stream);
}

} // namespace

// 65536 is the most one socket read delivers; 1460 one TCP segment.
BENCHMARK(splitAndParse)->Arg(65536)->Arg(1460)->Unit(benchmark::kMillisecond);
// Same chunk sizes as splitAndParse, so the two can be compared case by case.
BENCHMARK(splitOnly)->Arg(65536)->Arg(1460)->Unit(benchmark::kMillisecond);
BENCHMARK(parseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(tinyxmlParseOnly)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
