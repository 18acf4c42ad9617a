// Speed of jl-go-engine: random games per second from the empty board, and
// the time of a whole job as the editor sends it (3000 nodes, komi 48.5).
#include "EngineJob.h"
#include "GamePosition.h"
#include "Playout.h"

#include <benchmark/benchmark.h>

namespace {

void playoutsFromTheEmptyBoard(benchmark::State& state)
{
    // Fixed seed, so every run plays the same sequence of games.
    go_engine::FastRandom random(1);
    go_engine::EngineBoard empty;
    for (auto _ : state)
        benchmark::DoNotOptimize(go_engine::playRandomGame(empty, go_engine::Colour::Black, 0, 48.5, random));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(playoutsFromTheEmptyBoard);

void jobAtDefaultNodeCount(benchmark::State& state, const char* path)
{
    go_engine::JobArguments job;
    std::string error;
    // Parsed once, outside the timing. The record path and node limit of 3000 on a 7 x 7 board go
    // into one configuration string.
    if (!go_engine::parseJobArguments(
            {"-mode", "jlmcts", "-conf_str",
                std::string("PATH=") + path
                    + ":SIM_CONTROL=MAX_NODECOUNT:SIM_MAXNODE_COUNT_LIMIT=3000:BOARD_"
                      "SIZE=7:DO_MCTS_SOLVER=true:KOMI=48.5"},
            job, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::uint64_t seed = 1;
    // A new seed each round makes every round a different search.
    for (auto _ : state) {
        go_engine::JobAnswer answer;
        benchmark::DoNotOptimize(go_engine::answerJob(job, seed++, answer, error));
    }
}
BENCHMARK_CAPTURE(jobAtDefaultNodeCount, emptyBoard, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(jobAtDefaultNodeCount, afterSixMoves, ";B[DD];W[CE];B[DE];W[CD];B[CC];W[BC]")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
