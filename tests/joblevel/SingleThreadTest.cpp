#include "SearchFixture.h"
#include "db/SQLiteAdaptor.h"
#include "joblevel/SingleThreadAdaptor.h"
#include "joblevel/framework/TreeLinks.h"

#include <gtest/gtest.h>

namespace job_level {
namespace {

const JobLevelBackend kMemory {"SQLiteMemory", StorageMode::SQLite, true};

// The Go search wrapped in the single-thread probe, on the fixture's
// middleware and fake job operations.
class SingleThreadTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string reason;
        if (!f.open(kMemory, reason))
            GTEST_SKIP() << reason;
    }

    void start(BaseNode* root, SingleThreadSettings probe = {})
    {
        f.search = std::make_unique<GoUctSearch>(*f.db.storage, f.settings);
        adaptor = std::make_unique<SingleThreadAdaptor>(f.settings.bfs, probe);
        adaptor->setIntegrator(&f.search->integrator());
        f.search->goHandler().attach(&adaptor->parallel());
        f.middleware.setJobOperationInterface(&f.operations);
        adaptor->start(&f.middleware, root);
    }

    SearchFixture f;
    std::unique_ptr<SingleThreadAdaptor> adaptor;
    ConsoleCapture console;
};

TEST_F(SingleThreadTest, TheAdaptorIsTheMiddlewaresAlgorithmAndItsSearchesOnlyKeepTheMiddleware)
{
    start(f.threeMoves());
    EXPECT_EQ(f.middleware.algorithm(), adaptor.get());
    EXPECT_EQ(adaptor->parallel().middleware(), &f.middleware);
    EXPECT_EQ(adaptor->probe().middleware(), &f.middleware);
    EXPECT_TRUE(adaptor->isRunning());
    EXPECT_EQ(f.operations.order, std::vector<std::int32_t> {1}) << "the parallel search's first job";
}

TEST_F(SingleThreadTest, ARunEndsWithTheParallelSearchAndReportsAnUndecidedProbe)
{
    MoveNode* root = f.threeMoves();
    // "Max Cores" -1 (the default) and a run that stops after one job: the
    // probe's root cannot be decided by then.
    ASSERT_EQ(f.settings.bfs.maxCores, -1);
    f.settings.bfs.jobLimit = 1;
    start(root);
    f.answer(1, "W[AA] WR[0.6] CWIN[0] LAST[0]");
    EXPECT_TRUE(f.middleware.isFinalized());
    EXPECT_FALSE(adaptor->isRunning());
    EXPECT_TRUE(adaptor->probeCompleted());
    EXPECT_NE(root->comment.str().find("ST: probe incomplete: its root is not decided"), std::string::npos)
        << root->comment.str();
    EXPECT_TRUE(adaptor->probe().queue().empty());
    EXPECT_EQ(f.tree.root()->jobMarkCount, 0);
    EXPECT_EQ(f.operations.order.size(), 1u) << "nothing was pre-empted with Max Cores -1";
}

TEST_F(SingleThreadTest, TheProbeTakesTheParallelRunsAnswerForItsOwnJobInItsOwnTables)
{
    MoveNode* root = f.threeMoves();
    start(root);
    f.answer(1, "W[AA] WR[0.6] CWIN[0] LAST[0]");
    // The probe asked for the root first, was answered from job 1 and has
    // one virtual job waiting ("Thread Count" 1).
    EXPECT_EQ(adaptor->probe().queue().size(), 1u);
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM SingleThreadMoves;"), 4);
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM Moves;"), 4);
    EXPECT_EQ(f.db.primary().movesTable(), "Moves") << "the run's tables are current again";
    ASSERT_EQ(framework::childPositions(root).size(), 1u) << "the probe's child is the parallel run's";
    MoveNode* child = framework::childPositions(root).front();
    EXPECT_NE(child->comment.str().find("SingleThread: 1.\r\n"), std::string::npos) << child->comment.str();
}

TEST_F(SingleThreadTest, AnAnswerWithTheProbesStepsIsOneTransactionAndSoIsEachDispatch)
{
    MoveNode* root = f.threeMoves();
    start(root);
    const SQLiteAdaptor& tables = f.db.storage->sqlite();
    // Each answer is taken by the parallel search, handed to the probe,
    // which answers its virtual job and selects again in its own tables;
    // then the middleware dispatches the next real job.
    std::uint64_t commits = tables.commitsMade();
    f.answer(1, "W[AA] WR[0.6] CWIN[0] LAST[0]");
    EXPECT_LE(tables.commitsMade() - commits, 2u) << "the answer and the next dispatch";
    f.middleware.onAvailableWorker();
    commits = tables.commitsMade();
    f.answer(2, "W[BB] WR[0.6] CWIN[0] LAST[0]");
    EXPECT_LE(tables.commitsMade() - commits, 2u) << "the answer and the next dispatch";
    EXPECT_GE(f.count("SELECT COUNT(1) FROM SingleThreadMoves;"), 4) << "the probe wrote its own tables";
    EXPECT_NE(framework::childPositions(root).front()->comment.str().find("SingleThread: 1.\r\n"),
        std::string::npos);
}

} // namespace
} // namespace job_level
