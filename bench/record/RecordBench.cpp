// Speed of reading, writing and splitting generated records, and the memory
// a read tree takes per node. Rates are per CPU second of this process, so
// they hold on a shared machine; bench/record/compare_readers.sh sets whole
// processes side by side with other readers.
// Run: build/release/bench/record/record_bench
#include "record/GameTree.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "record/NodePool.h"
#include "record/SubtreeFiles.h"
#include "sgf-gen/SgfGenerator.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <malloc.h>
#include <unistd.h>

namespace {

const std::string& largeRecord()
{
    static const std::string text = [] {
        GeneratorOptions options;
        options.seed = 42;
        options.nodes = 12'500'000;
        options.branching = 0.002;
        options.commentChance = 0.05;
        options.tagChance = 0.05;
        options.markChance = 0.02;
        return generateSgf(options);
    }();
    return text;
}

// Heap in use, including the large blocks that the allocator maps directly
// and the node pool's blocks, which it maps itself.
std::size_t heapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + NodePool::blockBytes();
}

void readLargeRecord(benchmark::State& state)
{
    const std::string& text = largeRecord();
    GoSgfParser parser;
    const TreeRoot tree = createRoot();
    BranchNode* root = tree.get();
    long long nodes = 0;
    double bytesPerNode = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearTree(root);
        state.ResumeTiming();
        const std::size_t before = heapInUse();
        parser.parseSgf(text, root);
        const std::size_t after = heapInUse();
        // Counting is no part of reading.
        state.PauseTiming();
        nodes = countNodes(root);
        // Later rounds reuse the memory of the first, so measure it there.
        if (bytesPerNode == 0)
            bytesPerNode = static_cast<double>(after - before) / static_cast<double>(nodes);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["heap_bytes_per_node"] = bytesPerNode;
}

void writeLargeRecord(benchmark::State& state)
{
    const std::string& text = largeRecord();
    GoSgfParser parser;
    GoSgfSerializer serializer;
    const TreeRoot tree = createRoot();
    BranchNode* root = tree.get();
    parser.parseSgf(text, root);
    std::size_t written = 0;
    for (auto _ : state) {
        std::string out = writeSgf(root, serializer);
        written = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written));
    state.counters["MB"] = static_cast<double>(written) / 1e6;
}

// A record of three million nodes with many variations, split into files.
void splitLargeRecord(benchmark::State& state)
{
    GeneratorOptions options;
    options.seed = 7;
    options.nodes = 3'000'000;
    options.branching = 0.02;
    options.maxNesting = 50;
    const std::string text = generateSgf(options);
    const auto folder
        = std::filesystem::temp_directory_path() / ("editor-split-bench-" + std::to_string(::getpid()));
    long long records = 0;
    std::size_t files = 0;
    for (auto _ : state) {
        SplitResult result = splitRecordText(text, folder, 20000);
        files = result.written.size();
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    // Every variation start is one record.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        records += text[i] == '(' && text[i + 1] == ';';
    state.counters["records"] = static_cast<double>(records);
    state.counters["files"] = static_cast<double>(files);
    state.counters["records_per_second"]
        = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Variations nested state.range(0) deep, each inside the last: the time
// grows with the depth, not with its square.
void splitDeeplyNestedRecord(benchmark::State& state)
{
    const auto depth = static_cast<int>(state.range(0));
    std::string text = "(;GM[1]";
    for (int i = 0; i < depth; ++i)
        text += i % 2 ? "(;W[bb]C[a comment]" : "(;B[aa]C[a comment]";
    text += std::string(static_cast<std::size_t>(depth) + 1, ')');
    const auto folder
        = std::filesystem::temp_directory_path() / ("editor-nested-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        SplitResult result = splitRecordText(text, folder, 100);
        benchmark::DoNotOptimize(result.written.size());
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
    state.counters["levels_per_second"]
        = benchmark::Counter(static_cast<double>(depth), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(readLargeRecord)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(writeLargeRecord)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(splitLargeRecord)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(splitDeeplyNestedRecord)->Arg(8000)->Arg(30000)->Arg(120000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
