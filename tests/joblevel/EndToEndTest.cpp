#include "SearchFixture.h"
#include "base/FileIo.h"
#include "db/JobLevelTables.h"
#include "grid/LocalWorkerPool.h"
#include "grid/PollEventLoop.h"
#include "joblevel/framework/BfsTag.h"
#include "joblevel/framework/TreeLinks.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"

#include <gtest/gtest.h>

namespace job_level {
namespace {

using namespace std::chrono_literals;

// Black to move on a 7 x 7 board where White's group along the lower edge
// has two eyes: whatever Black plays, White keeps that group and Black
// cannot own all 49 points that komi 48.5 asks for. The root is proven a
// White win once every Black move at it that matters has been tried: the
// engine's relevance zone (the group) leaves out the rest.
MoveNode* forcedWhiteWin(SearchFixture& f)
{
    std::vector<BoardPoint> black;
    for (int x = 0; x < 7; ++x)
        black.push_back({x, 0});
    for (int x = 0; x < 5; ++x)
        black.push_back({x, 1});
    std::vector<BoardPoint> white;
    for (int x = 0; x < 7; ++x)
        white.push_back({x, 5});
    for (int x : {0, 2, 3, 4, 6})
        white.push_back({x, 6});
    BaseNode* node = f.tree.root();
    for (std::size_t i = 0; i < black.size(); ++i) {
        node = TestTree::play(node, 0, black[i].x, black[i].y);
        node = TestTree::play(node, 1, white[i].x, white[i].y);
    }
    return static_cast<MoveNode*>(node);
}

class EndToEndTest : public testing::TestWithParam<JobLevelBackend> {
protected:
    void SetUp() override
    {
        std::string reason;
        if (!f.open(GetParam(), reason))
            GTEST_SKIP() << reason;
        f.settings.go.simulations = 500;
    }

    SearchFixture f;
};

TEST_P(EndToEndTest, TheEngineProvesAForcedPositionThroughTheLocalPool)
{
    MoveNode* root = forcedWhiteWin(f);
    PollEventLoop loop;
    tarn::client::LocalWorkerPool::Settings poolSettings;
    poolSettings.program = EDITOR_GO_ENGINE;
    poolSettings.workers = 2;
    poolSettings.timeLimit = 120s;
    tarn::client::LocalWorkerPool pool(loop, poolSettings);
    pool.setEventListener(&f.middleware);
    f.start(root, &pool);
    const auto until = std::chrono::steady_clock::now() + 300s;
    while (!f.middleware.isFinalized() && std::chrono::steady_clock::now() < until)
        loop.runOnce(200ms);
    ASSERT_TRUE(f.middleware.isFinalized());

    EXPECT_EQ(f.position(root, "WinValue"), 2) << "White wins";
    EXPECT_EQ(f.position(root, "StopExpanding"), 1);
    const std::vector<MoveNode*> children = framework::childPositions(root);
    ASSERT_FALSE(children.empty());
    EXPECT_NE(root->comment.str().find("is pruned due to the R-zone of move B["), std::string::npos);
    for (MoveNode* child : children) {
        EXPECT_EQ(child->color, 0);
        EXPECT_EQ(f.position(child, "WinValue"), 2);
    }
    // The tables hold the line of play, the root's children and nothing else.
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM Positions;"), 1 + 24 + static_cast<int>(children.size()));
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM Moves;"), 24 + static_cast<int>(children.size()));
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM Moves WHERE JobCount != 0;"), 0);
    EXPECT_EQ(f.search->handler().lostWrites(), 0u);
    EXPECT_EQ(f.tree.root()->jobMarkCount, 0);

    // The grown record reads back with the same nodes and keys.
    flushAllTags();
    const std::string text = writeSgf(f.tree.root(), GoSgfSerializer());
    TestTree copy;
    GoSgfParser parser;
    ASSERT_TRUE(parser.parseSgf(text, copy.root()));
    EXPECT_EQ(countNodes(copy.root()), countNodes(f.tree.root()));
    BaseNode* copiedRoot = copy.root();
    for (int i = 0; i < 24; ++i)
        copiedRoot = copiedRoot->down;
    EXPECT_EQ(framework::BfsTag::read(copiedRoot)->key(), f.key(root));
    EXPECT_EQ(framework::childPositions(copiedRoot).size(), children.size());
}

INSTANTIATE_TEST_SUITE_P(Backends, EndToEndTest,
    testing::Values(JobLevelBackend {"SQLiteMemory", StorageMode::SQLite, true},
        JobLevelBackend {"SQLiteFile", StorageMode::SQLite, false},
        JobLevelBackend {"MariaDB", StorageMode::MySql, true},
        JobLevelBackend {"Cache", StorageMode::SQLiteCache, true}),
    [](const testing::TestParamInfo<JobLevelBackend>& info) { return std::string(info.param.name); });

} // namespace
} // namespace job_level

namespace job_level {
namespace {

TEST(BusyFlags, AreResetInTheRunsOwnDatabaseBeforeAnythingIsCopiedIntoTheCache)
{
    SearchFixture f;
    std::string reason;
    if (!f.open(JobLevelBackend {"Cache", StorageMode::SQLiteCache, true}, reason))
        GTEST_SKIP() << reason;
    MoveNode* root = f.threeMoves();
    // An earlier run left the root running with a visit in flight on every
    // edge of its line, and a child whose job never came back.
    {
        GoUctSearch earlier(*f.db.storage, f.settings);
        earlier.algorithm().attach(&f.middleware);
        ASSERT_TRUE(earlier.algorithm().initialize(root));
        earlier.algorithm().markDispatched(root);
        ASSERT_TRUE(earlier.handler().flush());
    }
    DatabaseAdaptor& mysql = *f.db.recorder;
    auto mysqlCount = [&](const std::string& sql) {
        int value = -1;
        if (mysql.query(sql) == 0 && mysql.fetchRow())
            value = mysql.getInt(0);
        mysql.freeResult();
        return value;
    };
    ASSERT_EQ(mysqlCount("SELECT COUNT(1) FROM Moves WHERE JobCount = 1;"), 3);
    // A fresh cache, as every initialisation has.
    ASSERT_EQ(f.db.storage->openCache(), 0);
    ASSERT_TRUE(JobLevelTables(*f.db.storage).initialiseTables(false, false));

    GoUctSearch search(*f.db.storage, f.settings);
    search.algorithm().attach(&f.middleware);
    ASSERT_TRUE(search.algorithm().initialize(root));
    EXPECT_EQ(mysqlCount("SELECT COUNT(1) FROM Moves WHERE JobCount != 0 OR MoveCount != 0;"), 0);
    EXPECT_EQ(mysqlCount("SELECT COUNT(1) FROM Positions WHERE IsRunningJob != 0 OR IsDoing != 0;"), 0);
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM Moves WHERE JobCount != 0 OR MoveCount != 0;"), 0);
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM Positions WHERE IsRunningJob != 0 OR IsDoing != 0;"), 0);
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM Moves;"), 3);
}

} // namespace
} // namespace job_level

namespace job_level {
namespace {

TEST(CacheMode, TheStoredLineOfPlayKeepsItsStatistics)
{
    SearchFixture f;
    std::string reason;
    if (!f.open(JobLevelBackend {"Cache", StorageMode::SQLiteCache, true}, reason))
        GTEST_SKIP() << reason;
    MoveNode* root = f.threeMoves();
    {
        GoUctSearch earlier(*f.db.storage, f.settings);
        earlier.algorithm().attach(&f.middleware);
        ASSERT_TRUE(earlier.algorithm().initialize(root));
    }
    DatabaseAdaptor& mysql = *f.db.recorder;
    ASSERT_EQ(mysql.execute("UPDATE Moves SET MoveCount = 5;"), 0);
    ASSERT_EQ(f.db.storage->openCache(), 0);
    ASSERT_TRUE(JobLevelTables(*f.db.storage).initialiseTables(false, false));
    {
        GoUctSearch search(*f.db.storage, f.settings);
        search.algorithm().attach(&f.middleware);
        ASSERT_TRUE(search.algorithm().initialize(root));
    }
    // Written back when the search went: every edge of the line as it was.
    ASSERT_EQ(mysql.query("SELECT COUNT(1) FROM Moves WHERE MoveCount = 5;"), 0);
    ASSERT_TRUE(mysql.fetchRow());
    EXPECT_EQ(mysql.getInt(0), 3);
    mysql.freeResult();
}

} // namespace
} // namespace job_level
