// Reading speed and memory of the SGF reader on a generated ~100 MB record.
// Run: build/release/bench/game/record_bench
#include "game/GameTree.h"
#include "game/GoSgfParser.h"
#include "sgf-gen/SgfGenerator.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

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

// Heap in use, including the large blocks that the allocator maps directly.
std::size_t heapInUse()
{
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void readLargeRecord(benchmark::State& state)
{
    const std::string& text = largeRecord();
    GoSgfParser parser;
    BranchNode* root = createRoot();
    long long nodes = 0;
    double bytesPerNode = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearTree(root);
        state.ResumeTiming();
        const std::size_t before = heapInUse();
        parser.parseSgf(text, root);
        const std::size_t after = heapInUse();
        nodes = countNodes(root);
        // Later rounds reuse the memory of the first, so measure it there.
        if (bytesPerNode == 0)
            bytesPerNode = static_cast<double>(after - before) / static_cast<double>(nodes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["heap_bytes_per_node"] = bytesPerNode;
    clearTree(root);
    delete root;
}

} // namespace

BENCHMARK(readLargeRecord)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
