/*
 * Drives the replay listeners through ReplayEvent::raise with hand-built event records and checks
 * when they pause the replay agent. LogListener tests cover the step limit, which row kinds stop
 * the replay, that only the newest log listener is current, and that a listener is dropped once it
 * stops the replay or the agent finalizes. NodeListenerTest opens a small game record, supplies
 * scripted search information for its moves, and checks counters, which tally matches and report
 * them at the end of a run, and finders, which pause at the first match.
 */
#include "record/GameTree.h"
#include "replay/LogListener.h"
#include "replay/NodeListener.h"
#include "replay/ReplayAgentFixture.h"

#include <gtest/gtest.h>

using namespace job_level;

namespace {

// The record keeps a pointer to row, so row must stay alive until the raise that uses it returns.
ReplayEventRecord stepEvent(const ReplayLogRow& row)
{
    ReplayEventRecord record;
    record.code = event_code::kReplayStep;
    record.logRow = &row;
    return record;
}

ReplayEventRecord newNodeEvent(BaseNode* node)
{
    ReplayEventRecord record;
    record.code = event_code::kAlgorithmNewNode;
    record.newNode = node;
    return record;
}

using LogListenerTest = ReplayAgentFixture;

TEST_F(LogListenerTest, StepPausesInTheStepThatReachesItsLimit)
{
    // "Step" 10 from row 40.
    std::shared_ptr<LogListener> listener = LogListener::create(true, 50, 0);
    listener->enable();
    std::weak_ptr<LogListener> watch = listener;
    // After this reset the replay side holds the only owner; the expiry check below shows it is
    // released once it pauses the replay.
    listener.reset();
    replayAgent().setRunnable(true);
    // Rows 41 to 49, of both kinds, stay below the limit 50 and must not pause.
    for (std::int32_t logId = 41; logId < 50; ++logId) {
        ReplayLogRow row {logId, logId, logId % 2 ? ReplayLogRow::kDispatch : ReplayLogRow::kResult, "x"};
        ReplayEvent::raise(stepEvent(row));
        ASSERT_TRUE(replayAgent().runnable()) << "paused at " << logId;
    }
    // The second field is 7, far below 50, yet the replay pauses, so the limit is checked against
    // the first field.
    ReplayLogRow row50 {50, 7, ReplayLogRow::kResult, "x"};
    ReplayEvent::raise(stepEvent(row50));
    EXPECT_FALSE(replayAgent().runnable());
    EXPECT_TRUE(watch.expired()) << "a log listener that stopped the replay is released";
    EXPECT_EQ(LogListener::current(), nullptr);
}

TEST_F(LogListenerTest, NextResultRowSkipsDispatchRows)
{
    LogListener::forNextRow(LogListener::kResultRows)->enable();
    replayAgent().setRunnable(true);
    ReplayLogRow dispatch {3, 2, ReplayLogRow::kDispatch, "-mode jlmcts"};
    ReplayEvent::raise(stepEvent(dispatch));
    EXPECT_TRUE(replayAgent().runnable());
    ReplayLogRow drop {4, 2, ReplayLogRow::kDrop, "0"};
    ReplayEvent::raise(stepEvent(drop));
    EXPECT_FALSE(replayAgent().runnable()) << "a drop is a row received from the grid";
}

TEST_F(LogListenerTest, StepLimitIsTheCurrentRowPlusTheSteps)
{
    // forSteps(10) yields limit 10 with an empty kind mask, and a step count of 0 sets no limit.
    auto steps = LogListener::forSteps(10);
    EXPECT_TRUE(steps->limitSet());
    EXPECT_EQ(steps->limit(), 10);
    EXPECT_EQ(steps->kindMask(), 0);
    auto none = LogListener::forSteps(0);
    EXPECT_FALSE(none->limitSet()) << "a limit of 0 is no limit";
}

TEST_F(LogListenerTest, OnlyTheNewestLogListenerIsCurrent)
{
    // Enabling the second listener releases the first, so the dispatch row below passes even
    // though the first listener watched dispatch rows.
    auto first = LogListener::forNextRow(LogListener::kDispatchRows);
    first->enable();
    std::weak_ptr<LogListener> firstWatch = first;
    first.reset();
    auto second = LogListener::forNextRow(LogListener::kResultRows);
    second->enable();
    EXPECT_TRUE(firstWatch.expired());
    EXPECT_EQ(LogListener::current(), second.get());

    replayAgent().setRunnable(true);
    ReplayLogRow dispatch {1, 1, ReplayLogRow::kDispatch, "a"};
    ReplayEvent::raise(stepEvent(dispatch));
    EXPECT_TRUE(replayAgent().runnable()) << "the first listener could still stop the replay";

    ReplayEventRecord finalized;
    finalized.code = event_code::kAgentFinalize;
    ReplayEvent::raise(finalized);
    EXPECT_EQ(LogListener::current(), nullptr);
    EXPECT_FALSE(second->enabled());
}

TEST_F(LogListenerTest, SubmittedJobsCountAgainstTheLimit)
{
    // A submit event carries a log row too; its id 5 meets the limit 5, so it pauses like a step.
    LogListener::create(true, 5, 0)->enable();
    replayAgent().setRunnable(true);
    ReplayLogRow row {5, 3, ReplayLogRow::kResult, "B[DC]"};
    ReplayEventRecord submit;
    submit.code = event_code::kSubmitJob;
    submit.logRow = &row;
    ReplayEvent::raise(submit);
    EXPECT_FALSE(replayAgent().runnable());
}

// The record's main line is walked through down links and only move nodes are kept; the
// information source gives every node fixed values except the win rate, taken from winRates and
// empty when unset, and counts each call in fetches.
class NodeListenerTest : public ReplayAgentFixture {
protected:
    void SetUp() override
    {
        ReplayAgentFixture::SetUp();
        openRecord("(;GM[1]SZ[7]JLALG[UCT];B[dd];W[cc](;B[ee])(;B[ec]))");
        for (BaseNode* node = document.root(); node; node = node->down) {
            if (node->isMove())
                moves.push_back(static_cast<MoveNode*>(node));
        }
        replayAgent().setNodeInformationSource([this](BaseNode* node) {
            ++fetches;
            return NodeInformationList {{"Win Rate", winRates[node]}, {"Visits#", "12"},
                {"Win Value", "BLACK WIN"}, {"Proof #", "3"}};
        });
        replayAgent().setRunnable(true);
    }

    std::vector<MoveNode*> moves;
    std::map<BaseNode*, std::string> winRates;
    int fetches = 0;
};

// Three events on the black move and seven on the white one; the null node event counts as
// neither, since Total plus Skip is 10. The counter stays silent until finalize, then shows one
// information message and removes itself.
TEST_F(NodeListenerTest, CounterShowsTheCountsWhenTheRunEnds)
{
    ASSERT_TRUE(createNodeListener("$color == black", ' ', false));
    ASSERT_EQ(nodeListeners().size(), 1u);
    EXPECT_EQ(nodeListeners()[0]->getName(), "NodeCounter$$color == black");
    // 3 of 10 new nodes are black.
    for (int i = 0; i < 10; ++i)
        ReplayEvent::raise(newNodeEvent(moves[i < 3 ? 0 : 1]));
    ReplayEvent::raise(newNodeEvent(nullptr));
    EXPECT_TRUE(host.messages.empty());
    ReplayEventRecord finalized;
    finalized.code = event_code::kAgentFinalize;
    ReplayEvent::raise(finalized);
    EXPECT_TRUE(nodeListeners().empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "NodeCounter");
    EXPECT_EQ(host.messages[0].text, "Node Count\r\n$color == black\r\nTotal: 3\r\nSkip:  7");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Information);
    EXPECT_TRUE(replayAgent().runnable()) << "a counter never pauses";
}

TEST_F(NodeListenerTest, CounterWithoutMatchesShowsNothing)
{
    ASSERT_TRUE(createNodeListener("$color == purple", ' ', false));
    for (int i = 0; i < 4; ++i)
        ReplayEvent::raise(newNodeEvent(moves[0]));
    // A counter that matched nothing shows no message when disabled.
    nodeListeners().front()->disable();
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(NodeListenerTest, FinderPausesAtTheFirstMatchAndMovesTheDocumentThere)
{
    // changeNode lets the finder make the matched node the document's current node.
    host.changeNode = true;
    winRates[moves[0]] = "0.4";
    winRates[moves[1]] = "0.9";
    winRates[moves[2]] = "0.95";
    ASSERT_TRUE(createNodeListener("$WinRate >= 0.85", ' ', true));
    ReplayEvent::raise(newNodeEvent(moves[0]));
    EXPECT_TRUE(replayAgent().runnable());
    ReplayEvent::raise(newNodeEvent(moves[1]));
    EXPECT_FALSE(replayAgent().runnable());
    EXPECT_EQ(document.current(), moves[1]);
    EXPECT_TRUE(nodeListeners().empty()) << "the finder disables itself";
}

TEST_F(NodeListenerTest, LiveNewNodeEventsAreNotHeard)
{
    ASSERT_TRUE(createNodeListener("true", ' ', true));
    ASSERT_TRUE(replayAgent().liveEvents());
    ReplayEventRecord record = newNodeEvent(moves[0]);
    // With live events on, raising through the agent does not reach node listeners; only
    // ReplayEvent::raise does.
    replayAgent().raise(record); // 0x12A6 outside a replay
    EXPECT_TRUE(replayAgent().runnable());
    ReplayEvent::raise(record);
    EXPECT_FALSE(replayAgent().runnable());
}

TEST_F(NodeListenerTest, AtVariablesReadTheDocumentsCurrentNodeAtEachEvaluation)
{
    winRates[moves[0]] = "0.5";
    winRates[moves[1]] = "0.7";
    winRates[moves[2]] = "0.6";
    ASSERT_TRUE(createNodeListener("$winrate > @winrate", ' ', true));
    // @winrate reads the current node at each evaluation: 0.5 > 0.6 fails while moves[2] is
    // current, then 0.6 > 0.5 pauses once the document is at moves[0].
    document.goToNode(moves[2], true, true);
    ReplayEvent::raise(newNodeEvent(moves[0]));
    EXPECT_TRUE(replayAgent().runnable());
    document.goToNode(moves[0], true, true);
    ReplayEvent::raise(newNodeEvent(moves[2]));
    EXPECT_FALSE(replayAgent().runnable());
}

TEST_F(NodeListenerTest, NodeVariables)
{
    // moves[1] is the white move; several spellings reach the same information, as $visit and
    // $visits, $win and $winvalue, $pn and $proof.
    const std::pair<const char*, bool> cases[] = {
        {"$visits = 12", true},
        {"$visit = 12", true},
        {"@visits == @visits", true}, // no @ form: a literal text
        {"$win == black", true},
        {"$winvalue == black", true},
        {"$pn = 3", true},
        {"$proof = 3", true},
        {"$disproof != 0", true}, // no such information: "#null"
        {"$color == white", true},
        {"@color == white", true},
        {"$type == 0", true},
        {"@type == 0", true},
    };
    document.goToNode(moves[1], true, true);
    for (auto [text, expected] : cases) {
        ASSERT_TRUE(createNodeListener(text, ' ', true)) << text;
        ReplayEvent::raise(newNodeEvent(moves[1]));
        EXPECT_EQ(!replayAgent().runnable(), expected) << text;
        // Each case starts from a running replay with no listeners, so one case cannot pause or
        // consume another's events.
        replayAgent().setRunnable(true);
        while (!nodeListeners().empty())
            nodeListeners().front()->disable();
    }
}

TEST_F(NodeListenerTest, InformationIsFetchedOncePerNode)
{
    winRates[moves[0]] = "0.5";
    winRates[moves[1]] = "0.6";
    // Three information variables but one fetch per node event; nothing pauses because 12 > 100
    // and 3 > 100 both fail.
    ASSERT_TRUE(createNodeListener("$winrate >= 0 && $visits > 100 || $pn > 100", ' ', true));
    int before = fetches;
    ReplayEvent::raise(newNodeEvent(moves[0]));
    ReplayEvent::raise(newNodeEvent(moves[1]));
    EXPECT_EQ(fetches - before, 2);
    EXPECT_TRUE(replayAgent().runnable());
}

TEST_F(NodeListenerTest, WithoutASearchInformationReadsZero)
{
    // With no information source node variables read as zero, so $winrate == 0 matches.
    replayAgent().setNodeInformationSource({});
    ASSERT_TRUE(createNodeListener("$winrate == 0", ' ', true));
    ReplayEvent::raise(newNodeEvent(moves[0]));
    EXPECT_FALSE(replayAgent().runnable());
}

TEST_F(NodeListenerTest, UnacceptedExpressionsMakeNoListener)
{
    // Errors thrown by prepare and errors that appear only when the expression is first evaluated
    // both leave no listener behind.
    for (const char* text : {"##ConditionExpression##", "= 1", "x $", "#null", "1 +", ""})
        EXPECT_FALSE(createNodeListener(text, ' ', true)) << text;
    EXPECT_TRUE(nodeListeners().empty());
}

TEST_F(NodeListenerTest, AnEvaluationErrorPausesTheReplayAndRemovesTheListener)
{
    // 0.5 evaluates fine, but "high" is not a number: the error pauses the replay, removes the
    // listener and is logged with its name.
    winRates[moves[0]] = "0.5";
    winRates[moves[1]] = "high";
    ASSERT_TRUE(createNodeListener("$winrate > 0.9", ' ', false));
    ReplayEvent::raise(newNodeEvent(moves[0]));
    EXPECT_TRUE(replayAgent().runnable());
    ReplayEvent::raise(newNodeEvent(moves[1]));
    EXPECT_FALSE(replayAgent().runnable());
    EXPECT_TRUE(nodeListeners().empty());
    EXPECT_NE(console.text().find("[error] NodeCounter$$winrate > 0.9: not a number: high, replay paused"),
        std::string::npos)
        << console.text();
}

} // namespace
