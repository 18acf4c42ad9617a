// The document on a large record: opening it (read, starting node, board)
// and going to a node at the root and deep in the main line.
// Run: build/release/bench/document/document_bench
#include "base/FileIo.h"
#include "document/DocumentNavigation.h"
#include "document/GoEditorDoc.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "sgf-gen/SgfGenerator.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

// A ~2-million-node record on disk, written once per run.
const std::filesystem::path& largeRecordFile()
{
    static const std::filesystem::path path = [] {
        GeneratorOptions options;
        options.seed = 3;
        options.nodes = 2'000'000;
        options.branching = 0.002;
        auto file = std::filesystem::temp_directory_path()
            / ("editor-doc-bench-" + std::to_string(::getpid()) + ".sgf");
        writeFileAtomically(file, generateSgf(options));
        return file;
    }();
    return path;
}

struct Fixture {
    GoSgfParser parser;
    GoSgfSerializer serializer;
    GoEditorDoc document {parser, serializer};
};

void openLargeRecord(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state)
        fixture.document.openDocument(largeRecordFile());
    state.counters["nodes"] = static_cast<double>(countNodes(fixture.document.root()));
}

// The deepest node of the main line (first variation at every fork).
BaseNode* mainLineEnd(BaseNode* node)
{
    while (node->down)
        node = node->down;
    return node;
}

void goToNodeAtRoot(benchmark::State& state)
{
    Fixture fixture;
    fixture.document.openDocument(largeRecordFile());
    BaseNode* first = fixture.document.root()->down;
    for (auto _ : state) {
        fixture.document.goToNode(fixture.document.root(), true, true);
        fixture.document.goToNode(first, true, true);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

void goToNodeDeep(benchmark::State& state)
{
    Fixture fixture;
    fixture.document.openDocument(largeRecordFile());
    BaseNode* end = mainLineEnd(fixture.document.root());
    BaseNode* before = end->up->isMove() ? end->up : end;
    long long depth = 0;
    for (BaseNode* n = end; n; n = n->up)
        ++depth;
    for (auto _ : state) {
        fixture.document.goToNode(end, true, true);
        fixture.document.goToNode(before, true, true);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["depth"] = static_cast<double>(depth);
}

// Stepping one move at a time down the main line, as the arrow keys do.
void stepDownMainLine(benchmark::State& state)
{
    Fixture fixture;
    fixture.document.openDocument(largeRecordFile());
    long long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.document.goToNode(fixture.document.root(), true, true);
        state.ResumeTiming();
        for (int i = 0; i < 300 && fixture.document.navigation().canGoForward(); ++i, ++steps)
            fixture.document.navigation().goToNextPiece();
    }
    state.SetItemsProcessed(steps);
}

} // namespace

BENCHMARK(openLargeRecord)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(goToNodeAtRoot)->Unit(benchmark::kMicrosecond);
BENCHMARK(goToNodeDeep)->Unit(benchmark::kMicrosecond);
BENCHMARK(stepDownMainLine)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(largeRecordFile());
    return 0;
}
