/*
 * Drives a Go UCT job-level search end to end over an in-memory SQLite backend. Each test plays a
 * short line into the test tree and starts the search. It then acts as the engine, answering jobs
 * with result lines and offering workers, and checks the Positions and Moves tables, node
 * comments, tags, logs and the jobs sent. Throughout, a dispatch adds one visit and one open job
 * to every edge from the start down to the dispatched node, and an answer withdraws the job but
 * keeps the visit. Standalone tests at the end cover the running-time text, the expansion limit,
 * run log names and unsupported records.
 */
#include "SearchFixture.h"
#include "base/FileIo.h"
#include "db/JobLevelTables.h"
#include "joblevel/framework/BfsTag.h"
#include "joblevel/framework/TreeLinks.h"
#include "record/GoSgfParser.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace job_level {
namespace {

using framework::BfsTag;
using framework::childPositions;

// The backend every fixture test opens; SearchOnAFile opens a file backend instead.
const JobLevelBackend kMemory {"SQLiteMemory", StorageMode::SQLite, true};
// The SGF text of threeMoves, as it appears in the PATH of job arguments.
const std::string kLine = ";B[DD];W[CE];B[CC]";

class SearchTest : public testing::Test {
protected:
    // A GTEST_SKIP here skips the test body when the backend cannot be opened.
    void SetUp() override
    {
        std::string reason;
        if (!f.open(kMemory, reason))
            GTEST_SKIP() << reason;
    }
    // The single child position of node (the test's tree has one at most
    // where it asks).
    MoveNode* onlyChild(BaseNode* node)
    {
        // Returns nullptr when there is no child, so callers must ASSERT_TRUE before using it.
        std::vector<MoveNode*> children = childPositions(node);
        EXPECT_EQ(children.size(), 1u);
        return children.empty() ? nullptr : children.front();
    }

    SearchFixture f;
    ConsoleCapture console;
};

TEST_F(SearchTest, TheLineOfPlayEntersTheTablesAndTheFirstJobGoesToTheRoot)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    // Four positions, the start and the three moves, and three edges are stored, and job 1 goes to
    // the root with the line as PATH.
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM Positions;"), 4);
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM Moves;"), 3);
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM GoPositions;"), 4);
    ASSERT_EQ(f.operations.order, std::vector<std::int32_t> {1});
    EXPECT_EQ(f.argument(1), jobArgument(kLine));
    EXPECT_EQ(f.operations.jobs.at(1).appName, "JLGo");
    EXPECT_EQ(root->comment.str(),
        "Hashkey: " + std::to_string(f.key(root)) + "\r\nSubmit job 1: " + jobArgument(kLine) + " \r\n");
    EXPECT_TRUE(root->jobMark);
    EXPECT_EQ(f.position(root, "IsRunningJob"), 1);
    EXPECT_EQ(f.position(root, "IsDoing"), 1);
    // The job counts as a visit of every edge from the start down to the root.
    for (BaseNode* node = root; node->isMove(); node = node->up) {
        EXPECT_EQ(f.edge(node, "MoveCount"), "1");
        EXPECT_EQ(f.edge(node, "JobCount"), "1");
    }
    // The record root's tag carries key 0.
    EXPECT_EQ(framework::BfsTag::read(f.tree.root())->key(), 0u);
}

TEST_F(SearchTest, AResultBecomesAChildWithItsFirstVisitAndTheValueGoesUpThePath)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    // White's move at (0,0) becomes a child at move number 4. Its edge has one visit, no job, win
    // rate 0.6 and square sum 0.6² = 0.36.
    f.answer(1, "W[AA] WR[0.6] CWIN[0] LAST[0]");
    MoveNode* child = onlyChild(root);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->color, 1);
    EXPECT_EQ(child->x, 0);
    EXPECT_EQ(child->moveNumber, 4);
    EXPECT_EQ(child->comment.str(),
        "Hashkey: " + std::to_string(f.key(child))
            + "\r\nReceive Job 1: W[AA] WR[0.6] CWIN[0] LAST[0] \r\n\r\n");
    EXPECT_EQ(f.edge(child, "MoveCount"), "1");
    EXPECT_EQ(f.edge(child, "JobCount"), "0");
    EXPECT_DOUBLE_EQ(f.edgeNumber(child, "WinRate"), 0.6);
    EXPECT_DOUBLE_EQ(f.edgeNumber(child, "WinRateSquareSum"), 0.36);
    // Above the child, the result counts for White on White's edges and
    // for Black on Black's.
    EXPECT_DOUBLE_EQ(f.edgeNumber(root, "WinRate"), 0.4);
    // The root's edge is Black's B[CC] and sees 1 − 0.6 = 0.4, while root->up is White's W[CE] and
    // sees 0.6.
    EXPECT_DOUBLE_EQ(f.edgeNumber(root->up, "WinRate"), 0.6);
    EXPECT_EQ(f.edge(root, "JobCount"), "0");
    EXPECT_EQ(f.position(root, "IsRunningJob"), 0);
    EXPECT_FALSE(root->jobMark);
    // nodeCounter counts the positions the run has made, which so far is only the child.
    EXPECT_EQ(f.middleware.nodeCounter(), 1);

    // The next worker: the young child takes a job, and the root, whose
    // child has one visit, an expansion job that ignores the child's move.
    f.middleware.onAvailableWorker();
    // A single offered worker sent two jobs, 2 and 3.
    ASSERT_EQ(f.operations.order.size(), 3u);
    EXPECT_EQ(f.argument(2), jobArgument(kLine, "W[AA]"));
    EXPECT_EQ(f.argument(3), jobArgument(kLine + ";W[AA]"));
}

TEST_F(SearchTest, ScoresAreWinRatePlusTheExplorationTerm)
{
    MoveNode* root = f.threeMoves();
    f.settings.uctConstant = 0.3;
    f.start(root);
    f.answer(1, "W[AA] WR[0.5] CWIN[0] LAST[0]");
    f.middleware.onAvailableWorker(); // jobs 2 (root) and 3 (W[AA])
    f.answer(2, "W[BB] WR[0.2] CWIN[0] LAST[0]");
    DatabaseAdaptor& db = f.db.primary();
    std::vector<MoveNode*> children = childPositions(root);
    ASSERT_EQ(children.size(), 2u);
    // The counts are overwritten so the siblings hold 3 + 1 = 4 visits. recomputeScores then gives
    // 0.5 + 0.3·sqrt(ln 4 / 3) ≈ 0.704 and 0.2 + 0.3·sqrt(ln 4) ≈ 0.553.
    ASSERT_EQ(db.execute("UPDATE Moves SET MoveCount = 3, WinRate = 0.5 WHERE ToHashkey = "
                  + db.keyLiteral(f.key(children[0])) + ";"),
        0);
    ASSERT_EQ(db.execute("UPDATE Moves SET MoveCount = 1, WinRate = 0.2 WHERE ToHashkey = "
                  + db.keyLiteral(f.key(children[1])) + ";"),
        0);
    f.search->handler().recomputeScores({f.key(root)});
    EXPECT_NEAR(f.edgeNumber(children[0], "UcbScore"), 0.5 + 0.3 * std::sqrt(std::log(4.0) / 3), 1e-6);
    EXPECT_NEAR(f.edgeNumber(children[1], "UcbScore"), 0.2 + 0.3 * std::sqrt(std::log(4.0) / 1), 1e-6);
}

// Every stored score agrees with the stored counts: WinRate + K * sqrt(ln N
// / n) for a visited edge, N the visits of all its siblings.
void expectScoresMatchTheCounts(DatabaseAdaptor& db, double uctConstant)
{
    struct Edge {
        std::uint64_t from;
        double winRate;
        std::int64_t visits;
        double score;
    };
    std::vector<Edge> edges;
    // Summing visits per FromHashkey gives N for every edge out of that position.
    std::map<std::uint64_t, std::int64_t> totals;
    ASSERT_EQ(db.query("SELECT FromHashkey, WinRate, MoveCount, UcbScore FROM Moves;"), 0);
    while (db.fetchRow()) {
        edges.push_back({db.getUInt64(0), db.getDouble(1), db.getInt64(2), db.getDouble(3)});
        totals[edges.back().from] += edges.back().visits;
    }
    db.freeResult();
    for (const Edge& edge : edges) {
        const double total = static_cast<double>(totals[edge.from]);
        // Unvisited edges must hold kUnvisitedScore. With N at most 1 the exploration term is left
        // out, so a lone edge with one visit scores exactly its win rate.
        const double expected = edge.visits > 0
            ? edge.winRate + (total > 1 ? uctConstant * std::sqrt(std::log(total) / edge.visits) : 0.0)
            : UctHandler::kUnvisitedScore;
        EXPECT_NEAR(edge.score, expected, 1e-6)
            << "edge from " << edge.from << " with " << edge.visits << " of " << total << " visits";
    }
}

TEST_F(SearchTest, ScoresFollowEveryDispatchAndAnswer)
{
    MoveNode* root = f.threeMoves();
    f.settings.uctConstant = 0.3;
    f.start(root);
    // Checked after each event, since a dispatch and an answer both change visits on the path and
    // therefore every sibling's N.
    expectScoresMatchTheCounts(f.db.primary(), 0.3);
    f.answer(1, "W[AA] WR[0.5] CWIN[0] LAST[0]");
    expectScoresMatchTheCounts(f.db.primary(), 0.3);
    f.middleware.onAvailableWorker(); // jobs 2 (root) and 3 (W[AA])
    expectScoresMatchTheCounts(f.db.primary(), 0.3);
    // A second child of the root: the first one's share of the visits shrinks.
    f.answer(2, "W[BB] WR[0.2] CWIN[0] LAST[0]");
    expectScoresMatchTheCounts(f.db.primary(), 0.3);
    f.answer(3, "B[BA] WR[0.7] CWIN[0] LAST[0]");
    expectScoresMatchTheCounts(f.db.primary(), 0.3);
}

// A path with an edge that is not stored, or that passes one edge twice:
// every stored edge counts the job once, the edge the statements could not
// find is a lost write, and the scores still follow the counts.
TEST_F(SearchTest, APathWithAnEdgeNotStoredOrPassedTwiceCountsEveryStoredEdgeOnce)
{
    struct Case {
        const char* name;
        bool dispatched;
        bool repeated;
        const char* moveCount;
        const char* jobCount;
    };
    // A dispatch adds a visit and a job, and an answer takes the job back. After job 1, every
    // stored edge therefore ends at 2 visits and 2 jobs, or at 1 visit and 0 jobs.
    const Case cases[] = {
        {"a dispatch over an edge not stored", true, false, "2", "2"},
        {"a dispatch passing an edge twice", true, true, "2", "2"},
        {"an answer over an edge not stored", false, false, "1", "0"},
        {"an answer passing an edge twice", false, true, "1", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case, so every case starts from the counts that job 1 left.
        SearchFixture g;
        std::string reason;
        ASSERT_TRUE(g.open(kMemory, reason)) << reason;
        MoveNode* root = g.threeMoves();
        g.settings.uctConstant = 0.3;
        g.start(root); // job 1: one visit and one job on every edge
        std::vector<framework::PathEdge> path = g.search->algorithm().pathEdges(root);
        ASSERT_EQ(path.size(), 3u);
        // The extra edge is either path[1] again or an edge from the root to key 12345, which is
        // not in the table. Either way, exactly one write is counted as lost.
        path.push_back(c.repeated ? path[1] : framework::PathEdge {g.key(root), 12345, 1});
        g.search->handler().onPathUpdate(path, c.dispatched);
        EXPECT_EQ(g.search->handler().lostWrites(), 1u);
        for (BaseNode* node = root; node->isMove(); node = node->up) {
            EXPECT_EQ(g.edge(node, "MoveCount"), c.moveCount);
            EXPECT_EQ(g.edge(node, "JobCount"), c.jobCount);
        }
        expectScoresMatchTheCounts(g.db.primary(), 0.3);
    }
}

TEST_F(SearchTest, ADroppedJobIsLoggedAndItsVisitsAreWithdrawn)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    // Job 1 on worker 4 is dropped. Its visit and job come off every edge of the path, the root is
    // freed, and a line naming the job, the worker and the argument goes to jobDropLog.txt.
    f.middleware.onJobDropped(1, 4);
    for (BaseNode* node = root; node->isMove(); node = node->up) {
        EXPECT_EQ(f.edge(node, "MoveCount"), "0");
        EXPECT_EQ(f.edge(node, "JobCount"), "0");
    }
    EXPECT_EQ(f.position(root, "IsRunningJob"), 0);
    EXPECT_FALSE(root->jobMark);
    EXPECT_EQ(readWholeFile(f.db.folder / "jobDropLog.txt"),
        "job drop error JID: 1, WID: 4, Args: " + jobArgument(kLine) + "\n");
}

TEST_F(SearchTest, AnUnreadableResultIsUndoneAndAPositionWhoseJobsKeepFailingIsGivenUp)
{
    MoveNode* root = f.threeMoves();
    // Three failures of any kind stop a position here. They are an unreadable line, a Black move
    // at a root where White is to play, and a job that ends with no result.
    f.settings.bfs.maxFailedJobs = 3;
    f.start(root);
    f.answer(1, "X[AA] nonsense");
    EXPECT_NE(root->comment.str().find("Error: Job result error \"X[AA] nonsense\"\r\n"), std::string::npos);
    // The unreadable answer is undone: the root has no running job and its edge no visit.
    EXPECT_EQ(f.position(root, "IsRunningJob"), 0);
    EXPECT_EQ(f.edge(root, "MoveCount"), "0");
    f.middleware.onAvailableWorker();
    f.answer(2, "B[AA] WR[0.5]"); // the wrong side
    f.middleware.onAvailableWorker();
    f.middleware.onJobDone(3, 1); // ended without a result
    // After the third failure the root is marked StopExpanding, and no job 4 is sent.
    EXPECT_EQ(f.operations.order.size(), 3u);
    EXPECT_NE(
        root->comment.str().find("No further jobs for this position in this run: 3 of its jobs failed.\r\n"),
        std::string::npos);
    EXPECT_EQ(f.position(root, "StopExpanding"), 1);
    // Nothing is left to do: the run ended instead of waiting forever.
    f.middleware.onAvailableWorker();
    EXPECT_EQ(f.operations.order.size(), 3u);
    EXPECT_FALSE(f.search->algorithm().isRunning());
    EXPECT_TRUE(f.middleware.isFinalized());
}

TEST_F(SearchTest, AResultRepeatingAStoredMoveStopsTheExpansionOfItsPosition)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    f.answer(1, "W[AA] WR[0.6] CWIN[0] LAST[0]");
    f.middleware.onAvailableWorker(); // 2 at the root, 3 at W[AA]
    // Job 2 at the root answers with the W[AA] already stored. No second child is made, and the
    // root stops expanding.
    f.answer(2, "W[AA] WR[0.6] CWIN[0] LAST[0]");
    EXPECT_EQ(childPositions(root).size(), 1u);
    EXPECT_EQ(f.position(root, "StopExpanding"), 1);
    EXPECT_EQ(f.position(root, "IsRunningJob"), 0);
    EXPECT_EQ(f.edge(root, "JobCount"), "1") << "only job 3 is still on the way";
}

TEST_F(SearchTest, AWinForTheMoverDecidesTheParentAndEndsTheRunOnce)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    // WR 1 with CWIN 1 is a win for White, the mover. Both the child and the root get WinValue 2,
    // which decides the root and ends the run.
    f.answer(1, "W[AA] WR[1] CWIN[1] LAST[0]");
    MoveNode* child = onlyChild(root);
    ASSERT_TRUE(child);
    EXPECT_EQ(f.position(child, "WinValue"), 2);
    EXPECT_EQ(f.position(root, "WinValue"), 2);
    EXPECT_FALSE(f.search->algorithm().isRunning());
    EXPECT_TRUE(f.middleware.isFinalized());
    const std::string comment = root->comment.str();
    EXPECT_NE(comment.find("Total running time is: 0 days, 0 hrs, 0 mins, "), std::string::npos);
    // The running time appears in the root's comment exactly once: the first and last finds agree.
    EXPECT_EQ(comment.find("Total running time"), comment.rfind("Total running time"));
    std::optional<std::string> log = readWholeFile(f.db.folder / "log" / "test_Log.txt");
    ASSERT_TRUE(log);
    // The solution tree of root and child has two nodes and one winning leaf.
    EXPECT_NE(log->find("\nSolution Trees: \n    Tree size: 2\n"), std::string::npos) << *log;
    EXPECT_NE(log->find("\nTotal Leaf Win Node: 1\n"), std::string::npos);
    EXPECT_NE(child->comment.str().find("RZone when proven node.\r\n"), std::string::npos);
}

TEST_F(SearchTest, LosingChildrenDecideTheParentOnlyOnceItCannotExpand)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    f.answer(1, "W[AA] WR[0] CWIN[2] LAST[0]"); // W[AA] loses for White
    // Value 1 is a Black win. The root stays at 0, undecided, while it can still expand.
    EXPECT_EQ(f.position(onlyChild(root), "WinValue"), 1);
    EXPECT_EQ(f.position(root, "WinValue"), 0);
    // The lost child is not selectable: the root is expanded again.
    f.middleware.onAvailableWorker();
    ASSERT_EQ(f.lastJob(), 2);
    EXPECT_EQ(f.argument(2), jobArgument(kLine, "W[AA]"));
    f.answer(2, "W[BB] WR[0] CWIN[2] LAST[1]"); // the last move there is, lost too
    // LAST[1] ends expansion. With every child lost for White, the mover at the root, the root
    // gets 1 and the run finishes.
    EXPECT_EQ(f.position(root, "StopExpanding"), 1);
    EXPECT_EQ(f.position(root, "WinValue"), 1);
    EXPECT_TRUE(f.middleware.isFinalized());
}

TEST_F(SearchTest, MaxCoresLimitsTheJobsInFlight)
{
    MoveNode* root = f.threeMoves();
    f.settings.bfs.maxCores = 1;
    f.start(root);
    f.answer(1, "W[AA] WR[0.6] CWIN[0] LAST[0]");
    // With one core, the worker offered after job 1's answer gets job 2 and the next worker gets
    // nothing, unlike the two jobs a single offer sends otherwise.
    f.middleware.onAvailableWorker();
    f.middleware.onAvailableWorker();
    EXPECT_EQ(f.operations.order.size(), 2u);
    EXPECT_TRUE(f.middleware.isIdle());
}

TEST_F(SearchTest, TheNodeLimitCountsThePositionsTheRunCreated)
{
    MoveNode* root = f.threeMoves();
    // The limit counts new positions only: W[AA] is 1 and W[BB] is 2. At 2 the search stops
    // running, but the middleware waits for job 3 before it finalizes.
    f.settings.bfs.nodeLimit = 2;
    f.start(root);
    f.answer(1, "W[AA] WR[0.6] CWIN[0] LAST[0]");
    EXPECT_TRUE(f.search->algorithm().isRunning());
    f.middleware.onAvailableWorker(); // jobs 2 and 3
    f.answer(2, "W[BB] WR[0.6] CWIN[0] LAST[0]");
    EXPECT_EQ(f.middleware.nodeCounter(), 2);
    EXPECT_FALSE(f.search->algorithm().isRunning());
    EXPECT_FALSE(f.middleware.isFinalized()) << "job 3 is still out";
    f.answer(3, "B[BC] WR[0.6] CWIN[0] LAST[0]");
    EXPECT_TRUE(f.middleware.isFinalized());
}

TEST_F(SearchTest, CancellingWithdrawsEveryJobAndAbortsThem)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    f.answer(1, "W[AA] WR[0.6] CWIN[0] LAST[0]");
    f.middleware.onAvailableWorker(); // jobs 2 and 3
    framework::CommonBfsModules& algorithm = f.search->algorithm();
    EXPECT_EQ(algorithm.runningJobs(), 2);
    // stop keeps new jobs from going out. cancelAll then aborts jobs 2 and 3 in dispatch order and
    // clears their job counts and running marks from the tables and the tree.
    algorithm.stop();
    algorithm.cancelAll();
    EXPECT_EQ(f.operations.aborted, (std::vector<std::int32_t> {2, 3}));
    EXPECT_EQ(algorithm.runningJobs(), 0);
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM Moves WHERE JobCount != 0;"), 0);
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM Positions WHERE IsRunningJob != 0 OR IsDoing != 0;"), 0);
    EXPECT_EQ(f.tree.root()->jobMarkCount, 0);
    f.middleware.finishIfDrained();
    EXPECT_TRUE(f.middleware.isFinalized());
    // Late answers of the cancelled jobs change nothing.
    f.answer(2, "W[CC] WR[0.6] CWIN[0] LAST[0]");
    EXPECT_EQ(childPositions(root).size(), 1u);
}

TEST_F(SearchTest, ADispatchAtABusyPositionIsRefusedWithACopyOfTheRecord)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    // Job 1 still runs at the root, so a second dispatch there fails. It leaves an error in the
    // comment and an SGF copy of the record, with lower-case coordinates, in
    // DebugDispatchRunning.sgf.
    EXPECT_FALSE(f.search->algorithm().dispatch(root));
    EXPECT_NE(
        root->comment.str().find("ERROR: Dispatch error! Current node is running job."), std::string::npos);
    std::optional<std::string> copy = readWholeFile(f.db.folder / "DebugDispatchRunning.sgf");
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->find(";B[cc]C[Hashkey"), std::string::npos) << *copy;
    EXPECT_NE(copy->find("Current node is running job."), std::string::npos);
}

TEST_F(SearchTest, LegalMovesFromTheEngineNarrowTheNextJobs)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    // Everything is legal at the root except A1 and B1 (bits 0 and 1).
    f.answer(1,
        "W[GG] WR[0.5] CWIN[0] LAST[0] CLEGALBITMAP[" + std::to_string(go_bitmap::kFull & ~GoBitmap {3})
            + "] RLEGALBITMAP[1]");
    // Bits 0 and 1 are (0,0) and (1,0), named A1 and B1 in the comment and AA and BA in SGF
    // letters. The BG tag is written, and the next root job ignores these two points beside the
    // child W[GG].
    EXPECT_NE(root->comment.str().find("(!) W[A1]W[B1] is inactivated by Job 1.\r\n"), std::string::npos);
    EXPECT_FALSE(readTagValues(root, "BG").empty());
    f.middleware.onAvailableWorker();
    EXPECT_EQ(f.argument(2), jobArgument(kLine, "W[GG][AA][BA]"));
}

TEST_F(SearchTest, ABlackMoveOutsideTheParentsRelevanceZoneIsLostWithoutAJob)
{
    // The root is White's move: Black is to play there.
    MoveNode* first = TestTree::play(f.tree.root(), 0, 3, 3);
    MoveNode* root = TestTree::play(first, 1, 2, 4);
    f.start(root);
    // B[AA] comes back with a zone for the root that holds only B[BB].
    f.answer(
        1, "B[AA] WR[0.4] CWIN[0] LAST[0] RRZONEBITMAP[" + std::to_string(go_bitmap::bitOf({1, 1})) + "]");
    MoveNode* child = onlyChild(root);
    ASSERT_TRUE(child);
    // Bit (1,1) is B[BB], so the child B[AA] lies outside the zone. When a worker is offered, the
    // child is selected and pruned instead of getting a job. It is given WinValue 2, a White win,
    // and marked StopExpanding.
    f.middleware.onAvailableWorker();
    EXPECT_NE(child->comment.str().find("This is selected but pruned by R-zone.\r\n"), std::string::npos);
    EXPECT_EQ(f.position(child, "WinValue"), 2);
    EXPECT_EQ(f.position(child, "StopExpanding"), 1);
    // No job went to the pruned move.
    for (std::int32_t job : f.operations.order)
        EXPECT_EQ(f.argument(job).find(";W[CE];B[AA]:"), std::string::npos);
}

TEST_F(SearchTest, TwinsAreMarkedInTheTag)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    f.answer(1, "W[AA] WR[0.6] CWIN[0] LAST[0] TWIN[TRUE]");
    // TWIN[TRUE] sets the twin field of the child's tag to "Y".
    EXPECT_EQ(BfsTag::read(onlyChild(root))->values[BfsTag::kTwin], "Y");
}

TEST_F(SearchTest, ALocalSearchAnswerWithoutCycleDecidesItsNodeForWhite)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    f.answer(1, "W[AA] WR[0.6] CWIN[0] LAST[0]");
    MoveNode* child = onlyChild(root);
    // An open local job count and a resend argument on the child make dispatchAt send that
    // argument unchanged.
    f.search->algorithm().nodes().setValue(child, BfsTag::kOpenLocalJobs, "1");
    f.search->goHandler().setResendArgument(child, "-mode jlmcts -conf_str PATH=x:DO_CHECK_CYCLE=1");
    ASSERT_TRUE(f.search->algorithm().dispatchAt(child));
    const std::int32_t job = f.lastJob();
    EXPECT_EQ(f.argument(job), "-mode jlmcts -conf_str PATH=x:DO_CHECK_CYCLE=1");
    // A pass with no cycle answers the local job. The child is decided for White, WinValue 2, and
    // counted as a leaf win.
    f.answer(job, "B[@@] HAS_CYCLE[FALSE]");
    EXPECT_NE(child->comment.str().find("LOCAL SEARCH job: \n\n"), std::string::npos);
    EXPECT_EQ(f.position(child, "WinValue"), 2);
    EXPECT_EQ(f.search->goHandler().counters().totalLeafWinNodes, 1u);
}

TEST_F(SearchTest, AResendArgumentGoesOnlyToTheNodeThatStillCarriesIt)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    f.answer(1, "W[AA] WR[0.6] CWIN[0] LAST[0]");
    MoveNode* child = onlyChild(root);
    const std::string resend = "-mode jlmcts -conf_str PATH=x:DO_CHECK_CYCLE=1";
    f.search->goHandler().setResendArgument(child, resend);
    // What a new node made in the memory of a deleted one looks like: a tag
    // without the argument.
    f.search->algorithm().nodes().setValue(child, BfsTag::kResendArgument, "");
    // With the tag's argument emptied, the argument given to setResendArgument is not used. The
    // ordinary argument goes out, without DO_CHECK_CYCLE.
    ASSERT_TRUE(f.search->algorithm().dispatchAt(child));
    EXPECT_NE(f.argument(f.lastJob()), resend);
    EXPECT_EQ(f.argument(f.lastJob()).find("DO_CHECK_CYCLE"), std::string::npos) << f.argument(f.lastJob());
}

TEST_F(SearchTest, AJobArgumentInATagFromAFileIsNeverSent)
{
    MoveNode* root = f.threeMoves();
    BfsTag tag;
    // A tag read with the record may carry any argument, but job 1's argument is built from the
    // line alone.
    tag.values[BfsTag::kKey] = "12345";
    tag.values[BfsTag::kResendArgument] = "-mode evil $(rm -rf /)";
    tag.write(root);
    f.start(root);
    EXPECT_EQ(f.argument(1), jobArgument(kLine));
}

TEST_F(SearchTest, EveryStatementUsesTheCurrentTableNames)
{
    // The tables under other names, and fresh ones under the usual names.
    JobLevelTables tables(*f.db.storage);
    // The old tables get the SingleThread names, fresh empty ones are made under the usual names,
    // and the storage is pointed at the renamed pair.
    ASSERT_TRUE(tables.renameTables("SingleThreadMoves", "SingleThreadPositions"));
    tables.initialiseTables(false, false);
    ASSERT_TRUE(f.db.storage->setTableNames("SingleThreadMoves", "SingleThreadPositions"));
    MoveNode* root = f.threeMoves();
    f.start(root);
    f.answer(1, "W[AA] WR[0.6] CWIN[0] LAST[0] CLEGALBITMAP[3]");
    f.middleware.onAvailableWorker();
    // All four edges, the three of the line plus W[AA], go to SingleThreadMoves and none to Moves.
    // Nothing is lost or logged as an error.
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM SingleThreadMoves;"), 4);
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM Moves;"), 0);
    EXPECT_EQ(f.search->handler().lostWrites(), 0u);
    EXPECT_EQ(f.search->handler().describeChildren(f.key(root)).size(), 1u);
    EXPECT_EQ(console.written.find("ERROR"), std::string::npos) << console.written;
}

TEST_F(SearchTest, StatisticsAreLabelledByColumn)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    f.answer(1, "W[AA] WR[0.6] CWIN[0] LAST[0]");
    MoveNode* child = onlyChild(root);
    framework::NodeStatistics node = f.search->handler().describeNode(f.search->algorithm().edgeInto(child));
    // describeNode gives labelled pairs of the edge's columns, with MoveCount first and WinRate
    // seventh. describeChildren starts each child with its ToHashkey.
    ASSERT_GE(node.size(), 9u);
    EXPECT_EQ(node[0], (std::pair<std::string, std::string> {"MoveCount", "1"}));
    EXPECT_EQ(node[6].first, "WinRate");
    std::vector<framework::NodeStatistics> children = f.search->handler().describeChildren(f.key(root));
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(
        children[0][0], (std::pair<std::string, std::string> {"ToHashkey", std::to_string(f.key(child))}));
}

// Finds every selected position repeated on its own line.
class AlwaysRepeatingHandler : public QorHandler {
public:
    using QorHandler::QorHandler;

protected:
    // Rejects every selected position as a repetition, so selection never succeeds.
    bool checkRepetition(BaseNode*) override { return true; }
};

TEST_F(SearchTest, ASelectionThatIsRejectedEveryTimeGivesUpAfterAFewTries)
{
    MoveNode* first = TestTree::play(f.tree.root(), 0, 3, 3);
    MoveNode* root = TestTree::play(first, 1, 2, 4);
    // The integrator and algorithm are built by hand to put the always-repeating handler in place.
    // The root is White's move, so the answer is Black's.
    SpecificIntegrator<UctHandler, AlwaysRepeatingHandler, QorUctRetriever> integrator(
        std::make_unique<UctHandler>(*f.db.storage, 0.3, 0.3),
        std::make_unique<AlwaysRepeatingHandler>(f.settings.go));
    framework::CommonBfsModules algorithm(f.settings.bfs);
    algorithm.setIntegrator(&integrator);
    f.middleware.setJobOperationInterface(&f.operations);
    algorithm.start(&f.middleware, root);
    f.answer(1, "B[AA] WR[0.4] CWIN[0] LAST[0]");
    MoveNode* child = onlyChild(root);
    ASSERT_TRUE(child);
    // The comment is cleared so only this select's rejections are counted. select gives up with
    // nullptr after kMaxSelectionRestarts of them.
    child->comment = "";
    EXPECT_EQ(algorithm.select(), nullptr);
    const std::string comment = child->comment.str();
    std::size_t rejections = 0;
    for (std::size_t at = comment.find("Select repetitive node."); at != std::string::npos;
         at = comment.find("Select repetitive node.", at + 1))
        ++rejections;
    EXPECT_EQ(rejections, static_cast<std::size_t>(framework::CommonBfsModules::kMaxSelectionRestarts));
}

TEST_F(SearchTest, AnSQLiteOnlyRunNeverTouchesMySql)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    f.answer(1, "W[AA] WR[1] CWIN[1] LAST[0]");
    EXPECT_TRUE(f.middleware.isFinalized());
    // The fixture's recorder keeps no statement, even for a run that ends with a decided root.
    EXPECT_TRUE(f.db.recorder->statements.empty());
}

// The statements of an event form one transaction that ends with the event:
// another reader of the file sees each dispatch and answer as soon as the
// event is handled.
TEST(SearchOnAFile, EveryEventIsCommittedWhenItEnds)
{
    SearchFixture f;
    std::string reason;
    ASSERT_TRUE(f.open({"SQLiteFile", StorageMode::SQLite, false}, reason)) << reason;
    // A second connection to the same file sees only what has been committed.
    SQLiteAdaptor reader;
    ASSERT_EQ(reader.connect((f.db.folder / "JobLevelCache.s3db").string(), "", "", "", 0), 0);
    // Joins the row count and the sums of MoveCount, JobCount and UcbScore into one string.
    auto state = [](DatabaseAdaptor& db) {
        std::string text;
        if (db.query("SELECT COUNT(1), SUM(MoveCount), SUM(JobCount), SUM(UcbScore) FROM Moves;") == 0
            && db.fetchRow())
            text = db.getJoinedString(0, 4);
        db.freeResult();
        return text;
    };
    f.start(f.threeMoves());
    EXPECT_EQ(state(reader), state(f.db.primary()));
    f.answer(1, "W[AA] WR[0.5] CWIN[0] LAST[0]");
    EXPECT_EQ(state(reader), state(f.db.primary()));
    // After the answer there are four edges, the three of the line and the child, each with one
    // visit, so the first two fields read 4_4_.
    EXPECT_EQ(state(reader).substr(0, 4), "4_4_");
    f.middleware.onAvailableWorker();
    EXPECT_EQ(state(reader), state(f.db.primary()));
}

TEST_F(SearchTest, TheProbesTablesAreMadeFreshBesideTheRunsOwn)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    f.answer(1, "W[AA] WR[0.6] CWIN[0] LAST[0]");
    // prepareProbeTables makes SingleThreadMoves empty beside the run's Moves, which keep their
    // four rows. The count of -1 shows that the ProbeMoves query failed, so no such table is left.
    EXPECT_TRUE(f.search->handler().prepareProbeTables());
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM SingleThreadMoves;"), 0);
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM Moves;"), 4) << "the run keeps its tables and rows";
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM ProbeMoves;"), -1) << "no parked copy is left";
    // Made again for the next run: empty once more.
    ASSERT_EQ(f.db.primary().execute("INSERT INTO SingleThreadMoves SELECT * FROM Moves;"), 0);
    // Run again after rows were copied in, it empties the table anew and leaves the storage on
    // Moves.
    EXPECT_TRUE(f.search->handler().prepareProbeTables());
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM SingleThreadMoves;"), 0);
    EXPECT_EQ(f.db.primary().movesTable(), "Moves");
    EXPECT_TRUE(f.db.recorder->statements.empty()) << "MySQL is left alone";
}

TEST(RunningTime, MillisecondsArePaddedToThreeDigits)
{
    using namespace std::chrono;
    // 24 h is shown as 1 day, and 5 ms is padded to .005.
    EXPECT_EQ(framework::runningTimeText(hours(24) + hours(2) + minutes(3) + seconds(4) + milliseconds(5)),
        "Total running time is: 1 days, 2 hrs, 3 mins, 4.005 seconds.\r\n");
}

TEST(ExpansionLimit, DependsOnTheMoveNumber)
{
    QorHandler handler({});
    TestTree tree;
    BaseNode* node = tree.root();
    std::vector<int> limits;
    for (int move = 1; move <= 20; ++move) {
        // Colours alternate from Black at move 1, and points walk along the rows as (move mod 7,
        // move / 7). The limits taken at moves 5, 10, 15, 16 and 20 fall from 20 to 17 and then
        // stay at 12.
        node = TestTree::play(node, (move + 1) % 2, move % 7, move / 7);
        if (move == 5 || move == 10 || move == 15 || move == 16 || move == 20)
            limits.push_back(handler.expansionLimit(node));
    }
    EXPECT_EQ(limits, (std::vector<int> {20, 17, 12, 12, 12}));
}

TEST(RunLog, TheNameMustBeAPlainFileName)
{
    // Path separators, a leading dot, a space and an empty name each give an empty path. '$' and
    // '_' are allowed, and the log goes to log/<name>_Log.txt.
    for (const char* bad : {"../escape", "a/b", "", ".hidden", "x y", "a\\b"}) {
        QorHandler::Settings settings;
        settings.runLogName = bad;
        EXPECT_TRUE(QorHandler(settings).runLogPath().empty()) << bad;
    }
    QorHandler::Settings settings;
    settings.runLogName = "jl_db$1";
    EXPECT_EQ(QorHandler(settings).runLogPath(), std::filesystem::path("log") / "jl_db$1_Log.txt");
}

TEST(UnsupportedRecords, AreRefusedWithTheReason)
{
    TestTree tree;
    MoveNode* move = TestTree::play(tree.root(), 0, 3, 3);
    // Without SZ[7] the record is refused as not 7 x 7, and with it the move is accepted. Setup
    // stones from AB are refused, and a move at (9,9) is off the board.
    EXPECT_NE(QorHandler::unsupportedRecord(move).find("7 x 7"), std::string::npos);
    addTagValue(tree.root(), "SZ", "7");
    commitTags();
    EXPECT_EQ(QorHandler::unsupportedRecord(move), "");
    addTagValue(tree.root(), "AB", "aa");
    commitTags();
    EXPECT_NE(QorHandler::unsupportedRecord(move).find("setup stones"), std::string::npos);
    removeTag(tree.root(), "AB");
    commitTags();
    MoveNode* off = TestTree::play(move, 1, 9, 9);
    EXPECT_NE(QorHandler::unsupportedRecord(off).find("off the 7 x 7 board"), std::string::npos);
}

} // namespace
} // namespace job_level
