#include "SearchFixture.h"
#include "db/DBHashTable.h"
#include "db/GoLoopTables.h"
#include "grid/LocalWorkerPool.h"
#include "grid/PollEventLoop.h"
#include "joblevel/LoopRecords.h"
#include "joblevel/framework/BfsTag.h"
#include "joblevel/framework/TreeLinks.h"

#include <gtest/gtest.h>

namespace job_level {
namespace {

using namespace std::chrono_literals;

// Runs from a position right after two passes, with the real engine
// through the local pool. Black's one group fills the board but for its
// two eyes (A7, C7) and the liberty G2 of White's one stone at G1.
// White passed first, then Black: the game is over, the engine's only
// answer is White's third pass, scored a White win (the stone stands), and
// that pass brings back the position after White's first pass, on the line
// above the root.
//
// By the loop rules: the result's child moves to a copy at loop depth 2
// (below the root's depth 1), which takes the White win and decides the
// root; the position after White's first pass keeps no value. That is the
// point: there Black is to move and captures the stone, which wins; the
// score of the game that ended later is not its value.
class LoopRunTest : public testing::TestWithParam<JobLevelBackend> {
protected:
    void SetUp() override
    {
        std::string reason;
        if (!f.open(GetParam(), reason))
            GTEST_SKIP() << reason;
        f.settings.go.simulations = 200;
    }

    SearchFixture f;
};

TEST_P(LoopRunTest, AThirdPassIsACopyAtTheNextLoopDepth)
{
    const BoardPoint whiteStone {6, 6};
    std::vector<BoardPoint> black;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            if (BoardPoint point {x, y}; point != BoardPoint {0, 0} && point != BoardPoint {2, 0}
                && point != BoardPoint {6, 5} && point != whiteStone)
                black.push_back(point);
    BaseNode* node = f.tree.root();
    for (std::size_t i = 0; i < black.size(); ++i) {
        node = TestTree::play(node, 0, black[i].x, black[i].y);
        node = i == 0 ? TestTree::play(node, 1, whiteStone.x, whiteStone.y) : TestTree::play(node, 1, -1, -1);
    }
    MoveNode* firstPass = static_cast<MoveNode*>(node);
    MoveNode* root = TestTree::play(firstPass, 0, -1, -1);

    PollEventLoop loop;
    tarn::client::LocalWorkerPool::Settings poolSettings;
    poolSettings.program = EDITOR_GO_ENGINE;
    poolSettings.workers = 2;
    poolSettings.timeLimit = 60s;
    tarn::client::LocalWorkerPool pool(loop, poolSettings);
    pool.setEventListener(&f.middleware);
    f.start(root, &pool);
    const auto until = std::chrono::steady_clock::now() + 120s;
    while (!f.middleware.isFinalized() && std::chrono::steady_clock::now() < until)
        loop.runOnce(200ms);
    ASSERT_TRUE(f.middleware.isFinalized());

    const std::vector<MoveNode*> children = framework::childPositions(root);
    ASSERT_EQ(children.size(), 1u);
    MoveNode* third = children.front();
    EXPECT_TRUE(third->isPass());
    EXPECT_EQ(third->color, 1);
    EXPECT_NE(third->comment.str().find("LOOP[@@@@1]"), std::string::npos) << third->comment.str();
    const std::uint64_t repeated = f.key(firstPass);
    EXPECT_EQ(*framework::BfsTag::read(third)->baseKey(), repeated);
    EXPECT_EQ(f.key(third), repeated ^ DBHashTable::loopDepthKey(2));

    GoLoopTables tables(f.db.primary(), JobLevelFixture::uctFields());
    EXPECT_EQ(tables.loopDepth(f.key(root)), 1);
    EXPECT_EQ(tables.loopDepth(f.key(third)), 2);
    EXPECT_EQ(parseLoopList(tables.loopListText(f.key(third))), std::vector<std::uint64_t> {repeated});
    EXPECT_EQ(f.position(third, "WinValue"), 2);
    EXPECT_EQ(f.position(root, "WinValue"), 2) << "White wins the finished game";
    EXPECT_EQ(f.position(firstPass, "WinValue"), 0) << "Black may still capture there";
    EXPECT_EQ(f.position(firstPass, "StopExpanding"), 0);
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM Moves WHERE JobCount != 0;"), 0);
    EXPECT_EQ(f.search->handler().lostWrites(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, LoopRunTest,
    testing::Values(JobLevelBackend {"SQLiteMemory", StorageMode::SQLite, true},
        JobLevelBackend {"SQLiteFile", StorageMode::SQLite, false},
        JobLevelBackend {"MariaDB", StorageMode::MySql, true},
        JobLevelBackend {"Cache", StorageMode::SQLiteCache, true}),
    [](const testing::TestParamInfo<JobLevelBackend>& info) { return std::string(info.param.name); });

} // namespace
} // namespace job_level
