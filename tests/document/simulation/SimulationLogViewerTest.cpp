/*
 * Exercises the search-log viewer of the Go editor document. It covers opening a log, growing the
 * game tree with win/visit counts, stepping between simulations, walking the tree by statistics,
 * expanding playouts, showing selection comments, deleting end nodes and reading a log past 2 GB.
 * The fixture wires a GoEditorDoc to a FakeDocumentHost and sends the debug console into a
 * ConsoleCapture so printed messages can be compared. Every test writes a log into a temporary
 * folder, opens it, and then drives the viewer through executeCommand with ids from CommandIds.
 * Helpers reach nodes by board points, starting from the viewer's played node, and read the
 * GoSimulationData attached to them.
 */
#include "base/DebugConsole.h"
#include "document/CommandIds.h"
#include "document/GoEditorDoc.h"
#include "document/simulation/GoSimulationData.h"
#include "document/simulation/GoSimulationLogViewer.h"
#include "document/simulation/SimulationNavigation.h"
#include "record/GameTree.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "record/TagTable.h"
#include "support/FakeDocumentHost.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace CommandId;
namespace fs = std::filesystem;

namespace {

// Appends everything written to the debug console to text so tests can compare it after clearing
// it; saved text is dropped.
class ConsoleCapture : public DebugOutput {
public:
    void write(const std::string& text) override { this->text += text; }
    void saveText(const std::string&) override { }
    std::string text;
};

// A search below Black's C3 on 7 x 7 by an agent whose results read as
// integers. Simulations 1 and 2 take the same path; the tag NV is declared,
// X and C are not.
constexpr const char* kLog = "==AGENT:Fuego\n"
                             "==BoardSize:7\n"
                             "==STAG: Node value NV> value\n"
                             "==Played: C3\n"
                             "= a note\n"
                             "(1)W{NV[1]}D4{NV[2]C[dropped]}E5:F6{C[playout]}:(1)\n"
                             "(2)WD4E5:@0:(0)\n"
                             "(3)W{C[from the top]}D4{C[pick D4]NV[3]}C5{NV[7]X[1]}:@0:(1)\n"
                             "(4)WE4:@0:(1)\n";

// Names a node for assertions: "root" for the root, "-" for null or any other non-move node,
// otherwise the colour (W when color is nonzero) and the x,y point, e.g. "B(2,5)".
std::string point(const BaseNode* node)
{
    if (!node || !node->isMove())
        return node && node->isRoot() ? "root" : "-";
    const auto* move = static_cast<const MoveNode*>(node);
    return std::string(move->color ? "W" : "B") + "(" + std::to_string(move->x) + ","
        + std::to_string(move->y) + ")";
}

class SimulationLogViewerTest : public ::testing::Test {
protected:
    // The order matters: the registry is emptied before the document is wired up, and console
    // output is attached last.
    SimulationLogViewerTest()
    {
        // Every test starts with no extension kinds registered, whatever
        // the tests before it in this process registered.
        clearExtendRegistry();
        document.setHost(&host);
        debugConsole().attachOutput(&console);
    }
    // Undoes the constructor in reverse, so no console output or host call reaches the fixture
    // after it is torn down.
    ~SimulationLogViewerTest() override
    {
        debugConsole().detachOutput();
        document.setHost(nullptr);
    }

    // Returns the full path of the written file, ready for viewer().open.
    fs::path writeLog(const std::string& text, const std::string& name = "search.log")
    {
        folder.write(name, text);
        return folder.path() / name;
    }
    GoSimulationLogViewer& viewer() { return document.simulationLog(); }
    bool run(int id) { return document.executeCommand(id); }
    BaseNode* current() { return document.current(); }
    // When a node has no simulation data this records a non-fatal failure naming the node. It then
    // returns one shared default object, so the caller can still read zero counts.
    GoSimulationData& data(BaseNode* node)
    {
        GoSimulationData* found = simulationData(node);
        EXPECT_NE(found, nullptr) << point(node);
        static GoSimulationData none;
        return found ? *found : none;
    }
    // Formats wins/visits and the first simulation number; for example, the played node C3 of kLog
    // after four simulations gives "3/4 first 0".
    std::string counts(BaseNode* node)
    {
        const GoSimulationData& d = data(node);
        return std::to_string(d.wins) + "/" + std::to_string(d.visits) + " first "
            + std::to_string(d.firstSimulation);
    }
    // The node reached from the played node through the points of the children.
    BaseNode* at(std::initializer_list<std::pair<int, int>> path)
    {
        // Paths start at the played node, not at the root, so the moves of the header are never
        // part of a path.
        BaseNode* node = viewer().playedNode();
        // Once a step finds no child, the node stays null for the rest of the path.
        for (auto [x, y] : path)
            node = node ? childAt(node, x, y) : nullptr;
        return node;
    }
    // Only children whose data marks them as end nodes count, kept in the order childMoves returns
    // them.
    std::vector<MoveNode*> endNodesBelow(BaseNode* node)
    {
        std::vector<MoveNode*> ends;
        for (MoveNode* child : childMoves(node))
            if (simulationData(child) && simulationData(child)->endNode)
                ends.push_back(child);
        return ends;
    }

    // The document is declared after parser and serializer because it is built from them, and
    // members are constructed in declaration order.
    TempFolder folder;
    GoSgfParser parser;
    GoSgfSerializer serializer;
    FakeDocumentHost host;
    GoEditorDoc document {parser, serializer};
    ConsoleCapture console;
};

} // namespace

// Before any log is open the simulation commands are disabled and running one reports failure;
// opening a log enables the whole set.
TEST_F(SimulationLogViewerTest, CommandsWaitForALog)
{
    EXPECT_FALSE(document.commandState(kInsertOneSimulation).enabled);
    EXPECT_FALSE(document.commandState(kMostVisitedChild).enabled);
    EXPECT_FALSE(run(kInsertOneSimulation));
    ASSERT_TRUE(viewer().open(writeLog(kLog)));
    for (int id : {kInsertOneSimulation, kInsertMaximumSimulations, kExpandSimulation, kShowSelectionProcess,
             kMostVisitedChild, kPreviousIdUnderRoot, kNextSimulation, kDeleteOneSimulation})
        EXPECT_TRUE(document.commandState(id).enabled) << id;
}

TEST_F(SimulationLogViewerTest, OpeningReadsTheHeaderAndPlaysTheMovesTheRightWayUp)
{
    // The header gives the board size, two moves in board coordinates and one more in SGF
    // coordinates; they are played as Black, White and then Black.
    ASSERT_TRUE(
        viewer().open(writeLog("==BoardSize:7\n==Played: C2 E6\n==PlayedSgf: ;B[ab]\n(1)BA1:@0:(1)\n")));
    // The board size header resizes the board and is also written as the SZ tag of the root.
    EXPECT_EQ(document.goBoard().getWidth(), 7);
    EXPECT_EQ(readTagValues(document.root(), "SZ"), std::vector<std::string> {"7"});
    // C2 is near the lower-left corner, E6 near the upper-right one.
    BaseNode* c2 = document.root()->down;
    ASSERT_NE(c2, nullptr);
    // Rows count up from the bottom: on 7 x 7, C2 is column 2 and row 7 - 2 = 5, and E6 is (4, 7 -
    // 6 = 1).
    EXPECT_EQ(point(c2), "B(2,5)");
    EXPECT_EQ(point(c2->down), "W(4,1)");
    EXPECT_EQ(point(c2->down->down), "B(0,1)"); // SGF "ab"
    // The SGF move follows the two header moves, so it is move 3.
    EXPECT_EQ(static_cast<MoveNode*>(c2->down->down)->moveNumber, 3);
    EXPECT_EQ(viewer().playedNode(), c2->down->down);
    EXPECT_EQ(current(), viewer().playedNode());
    // Black's stone at C2 reads as 1, while an empty point reads as 0.
    EXPECT_EQ(document.goBoard().stoneAt(2, 5), 1);
    EXPECT_EQ(document.goBoard().stoneAt(2, 1), 0);

    ASSERT_TRUE(run(kInsertOneSimulation));
    // A1 is the lower-left corner.
    EXPECT_EQ(point(childMoves(viewer().playedNode()).front()), "B(0,6)");
}

TEST_F(SimulationLogViewerTest, SimulationsGrowTheTreeWithCounts)
{
    // kLog holds four simulations with results 1, 0, 1 and 1.
    ASSERT_TRUE(viewer().open(writeLog(kLog)));
    EXPECT_EQ(viewer().agent(), "Fuego");
    EXPECT_EQ(viewer().declaredTags().at("NV"), "value");
    // ST is reported as declared even though the header declares only NV.
    EXPECT_EQ(viewer().declaredTags().at("ST"), "FinalResult");
    // Ten are asked for but only four lines remain, so the read position ends at -1.
    ASSERT_TRUE(run(kInsertTenSimulations));
    EXPECT_EQ(viewer().nextRecordPosition(), -1);

    BaseNode* c3 = viewer().playedNode();
    EXPECT_EQ(point(c3), "B(2,4)");
    // C3 is passed by all four simulations, and three of them won: 3/4. Its first simulation is 0
    // because it was played before the search.
    EXPECT_EQ(counts(c3), "3/4 first 0");
    // The tag block right after the colour letter of simulation 1 lands on the played node.
    EXPECT_EQ(readTagValues(c3, "NV"), std::vector<std::string> {"1"});
    BaseNode* d4 = at({{3, 3}});
    EXPECT_EQ(point(d4), "W(3,3)");
    // D4 is on simulations 1, 2 and 3 with results 1, 0 and 1: 2/3, first met in simulation 1.
    EXPECT_EQ(counts(d4), "2/3 first 1");
    // Undeclared tags do not stay; declared values add up.
    EXPECT_EQ(readTagValues(d4, "NV"), (std::vector<std::string> {"2", "3"}));
    EXPECT_TRUE(readTagValues(d4, "C").empty());
    // The same path twice: two visits and a second end node, nothing else.
    BaseNode* e5 = at({{3, 3}, {4, 2}});
    // E5 is reached by simulations 1 and 2, with results 1 and 0.
    EXPECT_EQ(counts(e5), "1/2 first 1");
    const std::vector<MoveNode*> ends = endNodesBelow(e5);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(childMoves(e5).size(), 2u);
    // The end node of a simulation is a child at the point (7,-1), coloured against the last move
    // of the path.
    EXPECT_EQ(point(ends[0]), "B(7,-1)");
    EXPECT_EQ(counts(ends[0]), "0/1 first 1");
    // The chain of end nodes runs in simulation order, so the second end node points back to the
    // first.
    EXPECT_EQ(data(ends[1]).result, "0");
    EXPECT_EQ(data(ends[1]).previousEndNode, ends[0]);
    EXPECT_EQ(data(ends[0]).nextEndNode, ends[1]);
    // The end node copies the tags the last move kept.
    BaseNode* c5 = at({{3, 3}, {2, 2}});
    // C5 is visited only by simulation 3; its end node keeps NV[7] while the undeclared X[1] is
    // dropped.
    EXPECT_EQ(counts(c5), "1/1 first 3");
    ASSERT_EQ(endNodesBelow(c5).size(), 1u);
    EXPECT_EQ(endNodesBelow(c5).front()->tagText, "NV[7]");
    EXPECT_EQ(counts(at({{4, 3}})), "1/1 first 4");

    // The document ends at the last simulation; "Go to last move" steps back.
    EXPECT_EQ(current(), viewer().lastEndNode());
    EXPECT_EQ(viewer().currentEndNode(), viewer().lastEndNode());
    ASSERT_TRUE(run(kPreviousSimulation));
    EXPECT_EQ(current(), endNodesBelow(c5).front());
    ASSERT_TRUE(run(kPreviousSimulation));
    EXPECT_EQ(current(), ends[1]);
    ASSERT_TRUE(run(kNextSimulation));
    EXPECT_EQ(current(), endNodesBelow(c5).front());
}

TEST_F(SimulationLogViewerTest, InsertingTenStepsBackToTheNinth)
{
    // Twelve identical one-move simulations with no agent or played move in the header.
    std::string log = "==BoardSize:7\n";
    for (int s = 1; s <= 12; ++s)
        log += "(" + std::to_string(s) + ")BD4:@0:(0.7)\n";
    ASSERT_TRUE(viewer().open(writeLog(log)));
    ASSERT_TRUE(run(kInsertTenSimulations));
    // Ten insertions leave the document at the end node of simulation 10.
    EXPECT_EQ(data(current()).firstSimulation, 10);
    ASSERT_TRUE(run(kPreviousSimulation));
    EXPECT_EQ(data(current()).firstSimulation, 9);
    // Another agent: 0.7 is a win. The played node is the root here.
    EXPECT_EQ(counts(document.root()), "10/10 first 0");
    ASSERT_TRUE(run(kInsertOneSimulation));
    EXPECT_EQ(data(current()).firstSimulation, 11);
    // Simulation 12 is still unread, so the read position stays positive.
    EXPECT_GT(viewer().nextRecordPosition(), 0);
}

TEST_F(SimulationLogViewerTest, StatisticsLeadTheComment)
{
    ASSERT_TRUE(viewer().open(writeLog(kLog)));
    ASSERT_TRUE(run(kInsertTenSimulations));
    BaseNode* d4 = at({{3, 3}});
    d4->comment = "my note";
    document.goToNode(d4, true, true);
    // The block leads with the first simulation and the win rate, 2/3 = 66.67%, then lists the
    // declared NV values 2 and 3, each followed by a tab.
    const std::string block = "First visit ID: 1\r\nWin/Visit: 2/3 = 66.67%\r\n_ value: 2\t3\t\r\n";
    EXPECT_EQ(d4->comment, block + "my note");
    document.goToNode(document.root(), true, true);
    // Leaving and coming back rebuilds the block in place rather than adding a second one.
    document.goToNode(d4, true, true);
    EXPECT_EQ(d4->comment, block + "my note");

    BaseNode* end = endNodesBelow(at({{3, 3}, {4, 2}})).back();
    document.goToNode(end, true, true);
    // An end node shows its simulation number and its result instead of the statistics block.
    EXPECT_EQ(end->comment, "ID: 2, SimRes: 0\r\n");

    // A node counted by nothing yet shows no rate rather than dividing by zero.
    auto* fresh = new MoveNode;
    fresh->x = 0;
    fresh->y = 0;
    appendChild(d4, fresh);
    // The node has data but zero visits; its block has no tag line because no tags were kept.
    ASSERT_NE(ensureSimulationData(fresh), nullptr);
    document.goToNode(fresh, true, true);
    EXPECT_EQ(fresh->comment, "First visit ID: 0\r\nWin/Visit: 0/0 = 0.00%\r\n");
}

TEST_F(SimulationLogViewerTest, NavigationByVisitsWinRateAndSimulationNumber)
{
    ASSERT_TRUE(viewer().open(writeLog(kLog)));
    ASSERT_TRUE(run(kInsertTenSimulations));
    // C3 has two children: D4 (2/3, first 1) and E4 (1/1, first 4).
    BaseNode* c3 = viewer().playedNode();
    BaseNode* d4 = at({{3, 3}}); // 2/3, first 1
    BaseNode* e4 = at({{4, 3}}); // 1/1, first 4
    // Moves to start, runs the command, expects it to report success, and returns where the
    // document ended up.
    auto from = [&](BaseNode* start, int id) {
        document.goToNode(start, true, true);
        EXPECT_TRUE(run(id));
        return current();
    };
    // D4 has three visits against E4's one, so it is the most visited child, and its next sibling
    // by visits is E4.
    EXPECT_EQ(from(c3, kMostVisitedChild), d4);
    EXPECT_EQ(from(d4, kNextVisitSibling), e4);
    EXPECT_EQ(from(e4, kPreviousVisitSibling), d4);
    // E4 wins 1/1 against D4's 2/3, so it has the best rate and D4 the worst.
    EXPECT_EQ(from(c3, kBestWinRateChild), e4);
    EXPECT_EQ(from(c3, kWorstWinRateChild), d4);
    EXPECT_EQ(from(e4, kNextWinRateSibling), d4);
    EXPECT_EQ(from(d4, kPreviousWinRateSibling), e4);
    // By first simulation D4 (1) comes before E4 (4).
    EXPECT_EQ(from(c3, kFirstIdChild), d4);
    EXPECT_EQ(from(d4, kNextIdSibling), e4);
    EXPECT_EQ(from(e4, kPreviousIdSibling), d4);
    // Nothing fits: the current node stays.
    EXPECT_EQ(from(e4, kNextIdSibling), e4);
    // The largest first simulation below C3 is 4, first met at E4.
    EXPECT_EQ(from(c3, kLastIdDescendant), e4);
    // Neither the root nor D4 is a node below a simulation's end, so both stay where they are.
    EXPECT_EQ(from(document.root(), kReturnToSimulation), document.root());
    EXPECT_EQ(from(d4, kReturnToSimulation), d4);

    // Under a marked root, by simulation number; ties go to the last node in
    // preorder (the end node below the move first visited by the same one).
    document.goToNode(c3, true, true);
    ASSERT_TRUE(run(kMarkSimulationRoot));
    EXPECT_EQ(viewer().markedRoot(), c3);
    std::vector<int> ids;
    // Steps at most five times and stops early when the command leaves the document where it was.
    for (int step = 0; step < 5; ++step) {
        BaseNode* before = current();
        ASSERT_TRUE(run(kNextIdUnderRoot));
        if (current() == before)
            break;
        ids.push_back(data(current()).firstSimulation);
        EXPECT_TRUE(data(current()).endNode);
    }
    // Only end nodes are visited: one for each of the four simulations below the marked root.
    EXPECT_EQ(ids, (std::vector<int> {1, 2, 3, 4}));
    ASSERT_TRUE(run(kPreviousIdUnderRoot));
    EXPECT_EQ(data(current()).firstSimulation, 3);
    EXPECT_TRUE(data(current()).endNode);
}

TEST_F(SimulationLogViewerTest, ExpandingAndShowingTheSelectionReadTheLineAgain)
{
    ASSERT_TRUE(viewer().open(writeLog(kLog)));
    ASSERT_TRUE(run(kInsertTenSimulations));
    BaseNode* e5 = at({{3, 3}, {4, 2}});
    // The end node of simulation 1, whose line carries the playout F6.
    MoveNode* first = endNodesBelow(e5).front();
    document.goToNode(first, true, true);
    ASSERT_TRUE(run(kExpandSimulation));
    // The playout F6 is White's, below Black's end node; its comment shows.
    ASSERT_EQ(childMoves(first).size(), 1u);
    MoveNode* playout = childMoves(first).front();
    EXPECT_EQ(point(playout), "W(5,1)");
    EXPECT_EQ(playout->comment, "playout");
    EXPECT_EQ(simulationData(playout), nullptr);
    // A second expansion finds the move instead of adding one.
    ASSERT_TRUE(run(kExpandSimulation));
    EXPECT_EQ(childMoves(first).size(), 1u);
    document.goToNode(playout, true, true);
    // From a playout move the command climbs back to the end node it hangs below.
    ASSERT_TRUE(run(kReturnToSimulation));
    EXPECT_EQ(current(), first);

    // Simulation 3: the comments of its selection along its path.
    MoveNode* third = endNodesBelow(at({{3, 3}, {2, 2}})).front();
    document.goToNode(third, true, true);
    console.text.clear();
    // The selection comments of simulation 3 are printed, each ending with CRLF. They are also
    // added to the nodes they belong to, and the document moves to the last move of the path, C5.
    ASSERT_TRUE(run(kShowSelectionProcess));
    EXPECT_EQ(console.text, "from the top\r\npick D4\r\n");
    EXPECT_NE(viewer().playedNode()->comment.view().find("from the top"), std::string_view::npos);
    EXPECT_NE(at({{3, 3}})->comment.view().find("pick D4"), std::string_view::npos);
    EXPECT_EQ(current(), at({{3, 3}, {2, 2}}));
    // Showing another simulation first clears the previous display.
    document.goToNode(first, true, true);
    ASSERT_TRUE(run(kShowSelectionProcess));
    // Showing simulation 1, which has no selection comments on D4, removes the text left on D4 by
    // the previous display.
    EXPECT_EQ(at({{3, 3}})->comment.view().find("pick D4"), std::string_view::npos);
}

TEST_F(SimulationLogViewerTest, BadLinesAndUnreadableFiles)
{
    // The second simulation names Z9, which is off a 7 x 7 board.
    ASSERT_TRUE(viewer().open(writeLog("==BoardSize:7\n(1)BC3:@0:(1)\n(2)BZ9:@0:(1)\n(3)BD4:@0:(1)\n")));
    ASSERT_TRUE(run(kInsertTenSimulations));
    EXPECT_NE(console.text.find("does not parse"), std::string::npos);
    // The first insertion stops at the bad line after reporting it, so only simulation 1 is in the
    // tree.
    EXPECT_EQ(data(current()).firstSimulation, 1);
    // The next insertion goes on after the bad line.
    ASSERT_TRUE(run(kInsertTenSimulations));
    EXPECT_EQ(data(current()).firstSimulation, 3);
    EXPECT_EQ(viewer().nextRecordPosition(), -1);
    const std::size_t moves = countMoves(document.root());

    console.text.clear();
    // A missing file and a folder both fail with the same console message. The tree built from the
    // earlier log is left as it was, and the viewer stays open.
    EXPECT_FALSE(viewer().open(folder.path() / "missing.log"));
    EXPECT_FALSE(viewer().open(folder.path()));
    EXPECT_EQ(console.text, "File Open fail.\nFile Open fail.\n");
    EXPECT_EQ(countMoves(document.root()), static_cast<long long>(moves));
    EXPECT_TRUE(viewer().isOpen());
}

TEST_F(SimulationLogViewerTest, DeletedEndNodesLeaveTheChainWhole)
{
    ASSERT_TRUE(viewer().open(writeLog(kLog)));
    ASSERT_TRUE(run(kInsertTenSimulations));
    const std::vector<MoveNode*> ends = endNodesBelow(at({{3, 3}, {4, 2}}));
    MoveNode* third = endNodesBelow(at({{3, 3}, {2, 2}})).front();
    ASSERT_TRUE(run(kPreviousSimulation));
    ASSERT_TRUE(run(kPreviousSimulation));
    ASSERT_EQ(current(), ends[1]);
    // Current is moved off the end node first, so it is not the node being deleted.
    document.goToNode(viewer().playedNode(), true, true);
    // Deleting the end node of simulation 2 links its neighbours, 1 and 3, directly, and moves the
    // current end node back to simulation 1.
    deleteNode(ends[1], true);
    EXPECT_EQ(data(ends[0]).nextEndNode, third);
    EXPECT_EQ(data(third).previousEndNode, ends[0]);
    EXPECT_EQ(viewer().currentEndNode(), ends[0]);
    ASSERT_TRUE(run(kNextSimulation));
    EXPECT_EQ(current(), third);
    ASSERT_TRUE(run(kPreviousSimulation));
    EXPECT_EQ(current(), ends[0]);
    // The whole tree goes: a new log starts from nothing.
    ASSERT_TRUE(viewer().open(writeLog(kLog)));
    EXPECT_EQ(viewer().lastEndNode(), nullptr);
    EXPECT_EQ(simulationData(viewer().playedNode()), nullptr);
}

TEST_F(SimulationLogViewerTest, OtherExtensionKindsKeepTheirObjects)
{
    struct Marker : BaseExtendData {
        int value = 5;
    };
    // With the registry cleared by the fixture, Marker is the only kind registered here.
    ASSERT_TRUE(registerExtendData("Marker"));
    // This node belongs to no document, so opening a log cannot reach it through the tree.
    auto* outside = new MoveNode; // a move of another tree, alive all along
    ASSERT_NE(setExtendData(outside, "Marker", std::make_unique<Marker>()), nullptr);
    ASSERT_TRUE(viewer().open(writeLog(kLog)));
    ASSERT_TRUE(run(kInsertOneSimulation));
    ASSERT_TRUE(viewer().open(writeLog(kLog)));
    ASSERT_TRUE(run(kInsertOneSimulation));
    // Two opens leave Marker in slot 1, with its object and value intact.
    EXPECT_EQ(extendSlot("Marker"), 1);
    auto* marker = dynamic_cast<Marker*>(extendData(outside, "Marker"));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->value, 5);
    // The outside node never gets simulation data.
    EXPECT_EQ(extendData(outside, GoSimulationData::kName), nullptr);
    // After the second open only one simulation is counted, so the tree was rebuilt from nothing.
    EXPECT_EQ(counts(at({{3, 3}})), "1/1 first 1");
    delete outside;
}

// Logs of long searches pass 2 GB: a line beyond is found by its offset. The
// file is sparse: a hole of zeros (one over-long line, skipped) between the
// first simulation and the second.
TEST_F(SimulationLogViewerTest, LinesBeyondTwoGigabytesAreReadByOffset)
{
    const fs::path path = folder.path() / "large.log";
    // far = 2^31 + 4096 = 2147487744, an offset that does not fit in a signed 32-bit integer.
    const std::int64_t far = (std::int64_t {1} << 31) + 4096;
    {
        std::ofstream out(path, std::ios::binary);
        out << "==BoardSize:7\n==Played: C3\n(1)WD4:@0:(1)\n";
        // The newline is written at far - 1, so the second simulation's line starts exactly at
        // far; the bytes before it are a hole of zeros.
        out.seekp(far - 1);
        out << "\n(2)WE4:F5{C[far away]}:(1)\n";
        ASSERT_TRUE(out.good());
    }
    ASSERT_GT(fs::file_size(path), std::uintmax_t {1} << 31);
    ASSERT_TRUE(viewer().open(path));
    // The insertion stops at the over-long line, leaving the read position at the start of
    // simulation 2.
    ASSERT_TRUE(run(kInsertTenSimulations));
    EXPECT_EQ(data(current()).firstSimulation, 1);
    EXPECT_EQ(viewer().nextRecordPosition(), far);
    ASSERT_TRUE(run(kInsertTenSimulations));
    MoveNode* second = viewer().lastEndNode();
    EXPECT_EQ(data(second).firstSimulation, 2);
    // The end node remembers the offset of its line so that later commands can read that line
    // again.
    EXPECT_EQ(data(second).recordPosition, far);
    EXPECT_EQ(viewer().nextRecordPosition(), -1);
    document.goToNode(second, true, true);
    // Expanding seeks to the stored offset beyond 2 GB and reads the playout from there.
    ASSERT_TRUE(run(kExpandSimulation));
    ASSERT_EQ(childMoves(second).size(), 1u);
    EXPECT_EQ(childMoves(second).front()->comment, "far away");
}
