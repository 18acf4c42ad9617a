#include "SearchFixture.h"
#include "base/FileIo.h"
#include "db/DBHashTable.h"
#include "db/GoDbHashTable.h"
#include "db/GoLoopTables.h"
#include "db/SqlTemplate.h"
#include "joblevel/LoopRecords.h"
#include "joblevel/framework/BfsTag.h"
#include "joblevel/framework/TreeLinks.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

// Loops, repetitions and graph-history checks with answers the test gives
// itself, among them what the engine never sends: undecided third passes,
// twins, graph-history records.
namespace job_level {
namespace {

using framework::BfsTag;
using framework::childPositions;
using framework::positionParent;
using Keys = std::vector<std::uint64_t>;

const JobLevelBackend kMemory {"SQLiteMemory", StorageMode::SQLite, true};

class LoopTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string reason;
        if (!f.open(kMemory, reason))
            GTEST_SKIP() << reason;
    }

    GoLoopTables tables() { return GoLoopTables(f.db.primary(), JobLevelFixture::uctFields()); }
    Keys loopList(BaseNode* node) { return parseLoopList(tables().loopListText(f.key(node))); }
    int loopDepth(BaseNode* node) { return tables().loopDepth(f.key(node)); }
    std::uint64_t baseKey(BaseNode* node) { return *BfsTag::read(node)->baseKey(); }
    std::string tagValue(BaseNode* node, BfsTag::Value value) { return BfsTag::read(node)->values[value]; }
    // The key after moves played from node, as the loop records count them.
    std::uint64_t keyAfter(BaseNode* node, std::initializer_list<BoardPoint> points)
    {
        std::vector<KeyMove> moves;
        for (BoardPoint point : points) {
            KeyMove move;
            move.stones[0] = point;
            moves.push_back(move);
        }
        return keys.keyAfterMoves(node, moves, 0).key;
    }
    MoveNode* childAt(BaseNode* node, BoardPoint point)
    {
        for (MoveNode* child : childPositions(node))
            if (BoardPoint {child->x, child->y} == point)
                return child;
        return nullptr;
    }
    int execute(const std::string& sql) { return f.db.primary().execute(sql); }
    // Answers the first unanswered job at the position after path (a job
    // with a cycle check only when cycleCheck is set); the worker is free
    // for the next job then.
    void answerAt(const std::string& path, const std::string& line, bool cycleCheck = false)
    {
        for (std::int32_t id : f.operations.order) {
            const std::string& argument = f.argument(id);
            if (answered.count(id) || argument.find("PATH=" + path + ":") == std::string::npos
                || (argument.find(":DO_CHECK_CYCLE=") != std::string::npos) != cycleCheck)
                continue;
            answered.insert(id);
            f.answer(id, line);
            f.middleware.onAvailableWorker();
            return;
        }
        std::string sent;
        for (std::int32_t id : f.operations.order)
            sent += "\n" + std::to_string(id) + (answered.count(id) ? " answered " : " ") + f.argument(id);
        ADD_FAILURE() << "no job at " << path << sent;
    }
    // The number of jobs sent to the position after path.
    int jobsAt(const std::string& path)
    {
        int jobs = 0;
        for (std::int32_t id : f.operations.order)
            jobs += f.argument(id).find("PATH=" + path + ":") != std::string::npos ? 1 : 0;
        return jobs;
    }
    std::string literal(std::uint64_t key) { return f.db.primary().keyLiteral(key); }
    QorHandler& go() { return f.search->goHandler(); }

    SearchFixture f;
    GoDbHashTable keys;
    ConsoleCapture console;
    std::set<std::int32_t> answered;
};

const std::string kThree = ";B[DD];W[CE];B[CC]";
const std::string kTwo = ";B[DD];W[CE]";
const BoardPoint kPass = kPassPoint;

// Results with loops (four points of depth 3 from the child's move, and
// others) at a position after White's move 3.
TEST_F(LoopTest, LoopRecordsOfResults)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    // A loop of four points from the child's move, depth 3: the child moves
    // to a copy below its parent's loop depth, with the three positions of
    // the loop in its list (the first is its own base position).
    answerAt(kThree, "W[AA] WR[0.1] CWIN[2] LAST[0] LOOP[AABBCCDD3]");
    MoveNode* a = childAt(root, {0, 0});
    ASSERT_TRUE(a);
    const std::uint64_t aBase = keyAfter(root, {{0, 0}});
    EXPECT_EQ(baseKey(a), aBase);
    EXPECT_EQ(f.key(a), aBase ^ DBHashTable::loopDepthKey(2));
    EXPECT_EQ(loopDepth(root), 1);
    EXPECT_EQ(loopDepth(a), 2);
    EXPECT_EQ(loopList(a),
        (Keys {aBase, keyAfter(root, {{0, 0}, {1, 1}}), keyAfter(root, {{0, 0}, {1, 1}, {2, 2}})}));
    // The copy took the result; the first row is open again.
    EXPECT_EQ(f.position(a, "WinValue"), 1);
    EXPECT_EQ(
        f.count("SELECT WinValue + StopExpanding FROM Positions WHERE Hashkey = " + literal(aBase) + ";"), 0);
    EXPECT_EQ(f.edge(a, "MoveCount"), "1");
    EXPECT_NE(a->comment.str().find("Loop hashkey: " + std::to_string(f.key(a))), std::string::npos);
    // Made again from the tables, the node finds its move through the copy's
    // loop depth and keeps the base key apart.
    const std::uint64_t copyKey = f.key(a);
    deleteNode(a, true);
    go().loadChildren(root, false);
    a = childAt(root, {0, 0});
    ASSERT_TRUE(a);
    EXPECT_EQ(f.key(a), copyKey);
    EXPECT_EQ(baseKey(a), aBase);
    EXPECT_NE(a->comment.str().find("Loop hashkey: " + std::to_string(copyKey)), std::string::npos);

    // Four points of depth 1 not from the child's move: the position after
    // three of them joins the list of the job's position. A loop of one
    // point records nothing.
    answerAt(kThree, "W[AB] WR[0.1] CWIN[2] LAST[0] LOOP[BBCCDDEE1;AB1;ACADAE1]");
    MoveNode* b = childAt(root, {0, 1});
    ASSERT_TRUE(b);
    EXPECT_EQ(f.key(b), baseKey(b)) << "not deepened";
    const std::uint64_t bcd = keyAfter(root, {{1, 1}, {2, 2}, {3, 3}});
    const std::uint64_t cd = keyAfter(root, {{0, 2}, {0, 3}});
    EXPECT_EQ(loopList(root), (Keys {bcd, cd}));
    EXPECT_TRUE(loopList(b).empty());
    // Storing again keeps the keys not reported first and writes none twice.
    answerAt(kThree, "W[AC] WR[0.1] CWIN[2] LAST[0] LOOP[BBCCDDEE1;AEAFAG1]");
    EXPECT_EQ(loopList(root), (Keys {cd, bcd, keyAfter(root, {{0, 4}, {0, 5}})}));
    // An undecided child records no loop.
    answerAt(kThree, "W[AD] WR[0.1] CWIN[0] LAST[0] LOOP[ADBBCCDD3;BBCCDDEE1]");
    MoveNode* d = childAt(root, {0, 3});
    ASSERT_TRUE(d);
    EXPECT_EQ(f.key(d), baseKey(d));
    EXPECT_TRUE(loopList(d).empty());
    EXPECT_EQ(loopList(root).size(), 3u);
}

// Black passes, White passes, and the engine (as it never does) sends a
// third pass undecided: the position after it is the one after the first
// pass, two moves up. Selecting it unrolls the stretch into a copy.
TEST_F(LoopTest, SelectingARepeatedPositionUnrollsTheLineAndIsRejected)
{
    MoveNode* x = TestTree::play(TestTree::play(f.tree.root(), 0, 3, 3), 1, 2, 4);
    f.start(x);
    answerAt(kTwo, "B[@@] WR[0.5] CWIN[0] LAST[0]");
    MoveNode* q1 = childAt(x, kPass);
    ASSERT_TRUE(q1);
    answerAt(kTwo + ";B[]", "W[@@] WR[0.5] CWIN[0] LAST[0]");
    MoveNode* q2 = childAt(q1, kPass);
    ASSERT_TRUE(q2);
    // The third pass leads into the row of the first.
    answerAt(kTwo + ";B[];W[]", "B[@@] WR[0.5] CWIN[0] LAST[0]");
    MoveNode* third = childAt(q2, kPass);
    ASSERT_TRUE(third);
    EXPECT_EQ(f.key(third), f.key(q1));

    // The next selection reaches it and is rejected; the pass of White below
    // the first pass goes to a copy at loop depth 2, which gets the job.
    EXPECT_NE(
        third->comment.str().find("Select loop node!\r\nSelect repetitive node.\r\n"), std::string::npos);
    EXPECT_NE(q2->comment.str().find("Remove this move in DB.(find loop)\r\n"), std::string::npos);
    std::vector<MoveNode*> below = childPositions(q1);
    ASSERT_EQ(below.size(), 2u);
    MoveNode* copy = below[1];
    EXPECT_EQ(copy->color, 1);
    EXPECT_TRUE(copy->isPass());
    EXPECT_EQ(f.key(copy), f.key(q2) ^ DBHashTable::loopDepthKey(2));
    EXPECT_EQ(baseKey(copy), f.key(q2));
    EXPECT_EQ(tagValue(copy, BfsTag::kTwin), "Y");
    EXPECT_EQ(loopDepth(q1), 1);
    EXPECT_EQ(loopDepth(q2), 1);
    EXPECT_EQ(loopDepth(copy), 2);
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM Moves WHERE FromHashkey = " + literal(f.key(q1)) + ";"), 1);
    EXPECT_EQ(f.position(copy, "ParentCount"), 1);
    // The copy takes the jobs of the position: a second job with the same
    // line of play.
    EXPECT_EQ(jobsAt(kTwo + ";B[];W[]"), 2);
    EXPECT_EQ(f.edge(copy, "JobCount"), "1");
}

// A result leads into a position that is decided and lies on a loop through
// a position higher on the line: the stretch is unrolled and the result is
// stored at the copies, the first occurrence keeping its value.
TEST_F(LoopTest, ATranspositionIntoADecidedLoopGoesToCopies)
{
    MoveNode* x = TestTree::play(TestTree::play(f.tree.root(), 0, 3, 3), 1, 2, 4);
    f.start(x);
    answerAt(kTwo, "B[@@] WR[0.5] CWIN[0] LAST[0]");
    MoveNode* q1 = childAt(x, kPass);
    ASSERT_TRUE(q1);
    answerAt(kTwo + ";B[]", "W[@@] WR[0.5] CWIN[0] LAST[0]");
    MoveNode* q2 = childAt(q1, kPass);
    ASSERT_TRUE(q2);
    // What the tables hold from elsewhere: the first pass's position is a
    // White win on a loop through itself.
    ASSERT_EQ(execute("UPDATE Positions SET WinValue = 2 WHERE Hashkey = " + literal(f.key(q1)) + ";"), 0);
    ASSERT_EQ(tables().setLoopListText(f.key(q1), writeLoopList({f.key(q1)})), 0);

    answerAt(kTwo + ";B[];W[]", "B[@@] WR[0] CWIN[2] LAST[1]");
    std::vector<MoveNode*> below = childPositions(q1);
    ASSERT_EQ(below.size(), 2u);
    MoveNode* q2copy = below[1];
    ASSERT_EQ(childPositions(q2copy).size(), 1u);
    MoveNode* third = childPositions(q2copy).front();
    EXPECT_EQ(f.key(q2copy), f.key(q2) ^ DBHashTable::loopDepthKey(2));
    EXPECT_EQ(f.key(third), f.key(q1) ^ DBHashTable::loopDepthKey(3));
    EXPECT_EQ(loopDepth(third), 3);
    EXPECT_EQ(f.position(third, "WinValue"), 2);
    EXPECT_EQ(f.position(q1, "WinValue"), 2);
    EXPECT_EQ(f.edge(third, "MoveCount"), "1");
    EXPECT_EQ(f.edge(third, "JobCount"), "0");
    EXPECT_EQ(f.edge(q2copy, "JobCount"), "0");
    EXPECT_FALSE(q2copy->jobMark);
    // The original pass of White has no edge in the tables any more.
    EXPECT_EQ(f.count("SELECT COUNT(1) FROM Moves WHERE ToHashkey = " + literal(f.key(q2)) + ";"), 0);
}

TEST_F(LoopTest, AWinWithoutTwinsIsAcceptedAtOnce)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    answerAt(kThree, "W[AA] WR[1] CWIN[1] LAST[0]");
    MoveNode* a = childAt(root, {0, 0});
    ASSERT_TRUE(a);
    EXPECT_EQ(f.position(root, "WinValue"), 2);
    EXPECT_EQ(go().counters().totalInternalWinNodes, 1u);
    EXPECT_EQ(go().counters().internalWinTwinNodes, 0u);
    EXPECT_EQ(go().counters().simulationCalls, 0u);
    EXPECT_EQ(tagValue(root, BfsTag::kTwin), "N");
    // Black's 2 stones and White's 2 after White's move: (0,4,4).
    EXPECT_EQ(tagValue(root, BfsTag::kPieceCounts), "(0,4,4)");
    EXPECT_EQ(tables().diffAndRangePieceCounts(f.key(root)), "(0,4,4)");
    EXPECT_TRUE(f.middleware.isFinalized());
}

class GraphHistoryTest : public LoopTest {
protected:
    // The root's graph-history records before its winning child arrives.
    void setRecords(MoveNode* node, const std::string& text)
    {
        ASSERT_EQ(execute(fillStatement(
                      "UPDATE GoPositions SET GHIInfoForWinChildrenInJob = %s WHERE Hashkey = %s;",
                      {f.db.primary().quoteText(text), literal(f.key(node))})),
            0);
    }
    std::string runLog() { return readWholeFile(go().runLogPath()).value_or(""); }
    bool snapshotSaved()
    {
        return std::filesystem::exists(f.settings.bfs.workFolder / "GHI_problem_Happen.sgf");
    }

    const std::string resent = "-mode jlmcts -conf_str PATH=;B[DD];W[CE];B[CC]:SIM_MAXNODE_COUNT_LIMIT=50";
};

// A twin among the winning children: the premises do not settle it, so a
// job with a cycle check goes out, and the win waits for its answer.
TEST_F(GraphHistoryTest, ATwinWinWaitsForItsCycleCheck)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    setRecords(root, "{" + resent + ";(0,4,5);nothing}");
    answerAt(kThree, "W[AA] WR[1] CWIN[1] LAST[0] TWIN[TRUE]");
    EXPECT_EQ(go().counters().internalWinTwinNodes, 1u);
    EXPECT_EQ(go().counters().simulationCalls, 1u);
    EXPECT_EQ(go().counters().resendJobs, 1u);
    EXPECT_EQ(go().counters().totalInternalWinNodes, 0u);
    // Two black stones and one white after Black's move.
    EXPECT_EQ(tagValue(root, BfsTag::kPremisePieceCounts), "(0,3,3)");
    EXPECT_EQ(f.position(root, "WinValue"), 0) << "withdrawn until the check answers";
    const std::string check = resent + ":DO_CHECK_CYCLE=" + std::to_string(f.key(root));
    EXPECT_EQ(std::count_if(f.operations.order.begin(), f.operations.order.end(),
                  [&](std::int32_t id) { return f.argument(id) == check; }),
        1);
    EXPECT_EQ(tagValue(root, BfsTag::kOpenLocalJobs), "1");
    EXPECT_NE(root->comment.str().find("\n\nReSend Job: "), std::string::npos);
    EXPECT_FALSE(f.search->algorithm().isFinished());

    // No cycle: the root is White's win.
    answerAt(kThree, "W[@@] HAS_CYCLE[FALSE]", true);
    EXPECT_EQ(f.position(root, "WinValue"), 2);
    EXPECT_EQ(tagValue(root, BfsTag::kOpenLocalJobs), "0");
    EXPECT_TRUE(f.search->algorithm().isFinished());
}

TEST_F(GraphHistoryTest, ACycleInTheCheckIsReportedAndTheValueStaysOpen)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    setRecords(root, "{" + resent + ";(0,4,5);nothing}");
    answerAt(kThree, "W[AA] WR[1] CWIN[1] LAST[0] TWIN[TRUE]");
    answerAt(kThree, "W[@@] HAS_CYCLE[TRUE]", true);
    EXPECT_EQ(f.position(root, "WinValue"), 0);
    EXPECT_TRUE(snapshotSaved());
    EXPECT_NE(runLog().find("Cycle in local search, number 1\nHashkey: " + std::to_string(f.key(root))),
        std::string::npos);
}

TEST_F(GraphHistoryTest, RecordsThatSettleTheQuestionSendNoJob)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    // With the same single sum on both sides (SPC_BEGIN) a record's keys
    // tell: the first names a key that merely contains the root's digits,
    // the third the root's key itself. The second would need a job, but its
    // argument is no engine job.
    const std::string rootKey = std::to_string(f.key(root));
    setRecords(
        root, "{" + resent + ";(0,3,3);9" + rootKey + "}{rm -rf /;(0,9,9);}{x;(0,3,3);a " + rootKey + " b}");
    answerAt(kThree, "W[AA] WR[1] CWIN[1] LAST[0] TWIN[TRUE]");
    EXPECT_EQ(jobsAt(kThree), 2) << "the first job and the next, no check";
    EXPECT_EQ(go().counters().resendJobs, 3u);
    EXPECT_EQ(go().counters().resendReducedBySpcBegin, 2u);
    EXPECT_NE(console.written.find("is not an engine job"), std::string::npos);
    EXPECT_EQ(f.position(root, "WinValue"), 0);
    EXPECT_TRUE(snapshotSaved());
    EXPECT_NE(runLog().find("Cycle in local search"), std::string::npos);

    // Without the third record nothing stands against the next win.
    setRecords(root, "{" + resent + ";(0,3,3);9" + rootKey + "}{rm -rf /;(0,9,9);}");
    answerAt(kThree, "W[AB] WR[1] CWIN[1] LAST[0] TWIN[TRUE]");
    EXPECT_EQ(f.position(root, "WinValue"), 2);
    EXPECT_TRUE(f.search->algorithm().isFinished());
}

// Winning children stored by another run lead round in a circle beside the
// root's line: the check looks through each position once and ends.
TEST_F(GraphHistoryTest, ChecksOfAStoredCircleEnd)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    answerAt(kThree, "W[AA] WR[0.2] CWIN[0] LAST[0]");
    MoveNode* a = childAt(root, {0, 0});
    ASSERT_TRUE(a);
    const std::uint64_t b = 12345;
    ASSERT_EQ(execute("INSERT INTO Positions(Hashkey, WinValue) VALUES(" + literal(b) + ", 2);"), 0);
    ASSERT_EQ(execute("INSERT INTO GoPositions VALUES(" + literal(b) + ", " + literal(b)
                  + ", 0, '', '0', '0', '0', '', '', '{x;(9,9,9);}');"),
        0);
    for (auto [from, to] : {std::pair {f.key(a), b}, std::pair {b, f.key(a)}})
        ASSERT_EQ(execute("INSERT INTO Moves(FromHashkey, ToHashkey, IsWhiteMove, MoveValue) VALUES("
                      + literal(from) + ", " + literal(to) + ", 0, 33);"),
            0);
    ASSERT_EQ(execute("UPDATE Positions SET WinValue = 2 WHERE Hashkey = " + literal(f.key(a)) + ";"), 0);
    setRecords(a, "{x;(9,9,9);}");
    setRecords(root, "{x;(9,9,9);}");
    answerAt(kThree, "W[AB] WR[1] CWIN[1] LAST[0] TWIN[TRUE]");
    EXPECT_EQ(go().counters().simulationCalls, 1u);
    EXPECT_EQ(go().counters().nodesBySimulation, 2u);
    EXPECT_EQ(f.position(root, "WinValue"), 2);
}

// A winning line below the root that comes back to the root itself.
TEST_F(GraphHistoryTest, AWinningLineBackToTheLineIsACycle)
{
    MoveNode* root = f.threeMoves();
    f.start(root);
    answerAt(kThree, "W[AA] WR[0.2] CWIN[0] LAST[0]");
    MoveNode* a = childAt(root, {0, 0});
    ASSERT_TRUE(a);
    ASSERT_EQ(execute("INSERT INTO Moves(FromHashkey, ToHashkey, IsWhiteMove, MoveValue) VALUES("
                  + literal(f.key(a)) + ", " + literal(f.key(root)) + ", 0, 33);"),
        0);
    ASSERT_EQ(execute("UPDATE Positions SET WinValue = 2 WHERE Hashkey = " + literal(f.key(a)) + ";"), 0);
    setRecords(a, "{x;(9,9,9);}");
    setRecords(root, "{x;(9,9,9);}");
    answerAt(kThree, "W[AB] WR[1] CWIN[1] LAST[0] TWIN[TRUE]");
    EXPECT_EQ(f.position(root, "WinValue"), 0);
    EXPECT_TRUE(snapshotSaved());
    EXPECT_NE(runLog().find("Cycle in local search, number 1"), std::string::npos);
}

} // namespace
} // namespace job_level
