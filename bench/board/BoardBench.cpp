// Cost of what happens on every step through a record: rebuilding the board
// for the current node, and the position key of a node, along lines of 100
// and 300 moves of a random legal 19 x 19 game. The first build of a key
// table is measured apart, since it happens once per board size.
// Run: build/release/bench/board/board_bench
#include "board/GoBoard.h"
#include "board/PositionKeyCalculator.h"
#include "record/GameTree.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

// A random legal game of the given length; the tree owns its nodes.
class RandomGame {
public:
    explicit RandomGame(int moves)
    {
        std::mt19937 random(2024);
        GoBoard board(19);
        BaseNode* node = root_.get();
        int previousColour = 1;
        for (int played = 0; played < moves;) {
            const int x = static_cast<int>(random() % 19);
            const int y = static_cast<int>(random() % 19);
            if (!board.playLegalMove(previousColour, x, y))
                continue;
            auto* move = new MoveNode;
            move->color = 1 - previousColour;
            move->x = x;
            move->y = y;
            move->moveNumber = ++played;
            appendChild(node, move);
            node = move;
            previousColour = move->color;
        }
        last_ = node;
    }
    BaseNode* last() const { return last_; }

private:
    TreeRoot root_ = createRoot();
    BaseNode* last_ = nullptr;
};

void rebuildBoard(benchmark::State& state)
{
    RandomGame game(static_cast<int>(state.range(0)));
    GoBoard board(19);
    for (auto _ : state) {
        board.setPosition(game.last());
        benchmark::DoNotOptimize(board.state(3, 3));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void keyOfNode(benchmark::State& state)
{
    RandomGame game(static_cast<int>(state.range(0)));
    PositionKeyCalculator calculator(*PositionKeyTable::forSize(19));
    for (auto _ : state)
        benchmark::DoNotOptimize(calculator.keyOfNode(game.last()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void buildKeyTable(benchmark::State& state)
{
    for (auto _ : state) {
        PositionKeyTable table(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(table.sideKey());
    }
}

} // namespace

BENCHMARK(rebuildBoard)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(keyOfNode)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(buildKeyTable)->Arg(7)->Arg(19)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
