#pragma once

#include "board/GoBoard.h"
#include "db/GoDbHashTable.h"
#include "joblevel/GoBitmap.h"
#include "joblevel/framework/GameHandler.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class DatabaseAdaptor;
class GoLoopTables;

namespace job_level {

struct QorResult;

// The Go side of job-level search on the 7 x 7 board with komi 48.5: the
// job argument for the engine, the result line (QorParser), the GoPositions
// rows with their legal-move and relevance-zone bitmaps, local-search jobs,
// loading stored children into the editor, and the run's statistics.
class QorHandler : public framework::GameHandler {
public:
    struct Settings {
        // SIM_MAXNODE_COUNT_LIMIT of every job ("Black Simulation Times").
        int simulations = 3000;
        // The run log is logFolder/(runLogName + "_Log.txt"); a name that is
        // not a plain file name (letters, digits, "_", "-", "$", "." not
        // first) writes no run log.
        std::string runLogName;
        std::filesystem::path logFolder = "log";
    };

    // Statistics of the handler's life; printed by the run report.
    struct Counters {
        std::uint64_t totalLeafWinNodes = 0;
        std::uint64_t totalInternalWinNodes = 0;
        std::uint64_t internalWinTwinNodes = 0;
        std::uint64_t simulationCalls = 0;
        std::uint64_t localSearchWithCycle = 0;
        std::uint64_t resendJobs = 0;
        std::uint64_t nodesBySimulation = 0;
        std::uint64_t simulationCallsReducedByDspc = 0;
        std::uint64_t simulationNodesReducedByDspc = 0;
        std::uint64_t resendReducedByDspc = 0;
        std::uint64_t resendReducedBySpcBegin = 0;
        std::uint64_t resendReducedByBoth = 0;
    };

    static constexpr int kBoardSize = 7;

    explicit QorHandler(Settings settings);

    // Why the record cannot be searched from node by this engine: a board
    // other than 7 x 7, setup stones, or a move of the line off the board.
    // Empty when it can.
    static std::string unsupportedRecord(const BaseNode* node);

    bool prepareNode(BaseNode* node) override;
    void registerNode(BaseNode* node) override;
    MoveNode* createChild(BaseNode* node, const framework::GameParser& parser) override;
    void afterUpdate(BaseNode* child, const framework::GameParser& parser) override;
    std::unique_ptr<framework::GameParser> makeParser() override;
    std::string buildJobArgument(BaseNode* node) override;
    int expansionLimit(BaseNode* node) const override;
    bool acceptSelected(BaseNode* node) override;
    std::optional<std::uint64_t> childKey(BaseNode* node, const KeyMove& move) override;
    std::vector<KeyMove> candidateMoves(BaseNode* node) override;
    int moveValueOf(const BaseNode* node) const override;
    std::string recordText(BranchNode* root) const override;
    bool isSideMessage(std::int32_t jobId, BaseNode* node, const std::string& message) override;
    void onResultStored(std::int32_t jobId) override;
    void onFinalize(BaseNode* root) override;
    void onDecided(BaseNode* node, const std::vector<BaseNode*>& parents) override;
    void beforeParentDecision(BaseNode* parent, BaseNode* node) override;

    // A job argument to send at node's next dispatch instead of the usual
    // one (a resent job with a cycle check). Kept in memory only: value 14
    // of a "BFS" tag read from a file is never sent.
    void setResendArgument(BaseNode* node, std::string argument);

    // Editor nodes for the stored children of node, best first (won, then
    // most visited); with winningOnly, up to the first that wins for the
    // player to move.
    void loadChildren(BaseNode* node, bool winningOnly);
    // The stored tree below node, breadth first, into the editor.
    void loadSubtree(BaseNode* node, bool winningOnly);

    // Loops and repetitions (QorLoops.cpp). A position can come back on its
    // own line; the tables keep each position once, so the repeated stretch
    // of a line is unrolled into copies at deeper loop depths, each a
    // position of its own (its key mixes in the depth), and the values the
    // engine proves for one line are kept off the others.

    // The keys of the position's LoopList.
    std::vector<std::uint64_t> readLoopList(BaseNode* node);
    // The loops of a result at the new child: the child may move to a
    // deeper loop depth, and the positions of each loop join the loop list
    // of the child or of the job's position.
    void recordLoops(BaseNode* child, const QorResult& result);
    // The child and the values stored for it move to a copy at the loop
    // depth below its parent's; its old row is undecided again.
    void deepenLoopChild(BaseNode* child);
    // Consecutive positions of one line, highest first, as a chain at
    // rising loop depths: each node that is not at its depth is replaced by
    // a copy below the previous one. Returns the chain.
    std::vector<BaseNode*> unrollSegment(const std::vector<BaseNode*>& segment);
    // A Black move into a position that stands higher on its own line: the
    // stretch between is unrolled; true rejects the selection.
    virtual bool checkRepetition(BaseNode* node);
    bool onTransposition(MoveNode*& child) override;
    std::optional<std::uint64_t> storedChildBaseKey(
        BaseNode* node, const KeyMove& move, std::uint64_t storedKey) override;

    // Graph-history checks (QorGraphHistory.cpp): before a White win goes to
    // a parent whose winning children are twins or copies, the wins below
    // are looked through for positions of the parent's own line.
    bool acceptPropagation(BaseNode* parent, BaseNode* child) override;
    // True when a winning line below key may return to node's line: the
    // cycle was found (and reported), or local-search jobs were sent to
    // find out.
    bool checkGraphHistory(BaseNode* node, std::uint64_t key, bool topLevel);
    bool resendWithCycleCheck(BaseNode* node, std::uint64_t key);
    // "(D,S,S)" of node's position.
    std::string pieceCountRecord(BaseNode* node);

    // Nested graph-history checks stop at this depth.
    static constexpr int kMaxGraphHistoryDepth = 64;

    const Counters& counters() const { return counters_; }
    // The run log file; empty when the settings name none.
    std::filesystem::path runLogPath() const;

protected:
    std::optional<std::uint64_t> keyOfNode(BaseNode* node) override;
    DatabaseAdaptor& adaptor() const;
    // A bitmap column of a GoPositions row; nothing without a row.
    std::optional<GoBitmap> readBitmap(const std::string& column, std::uint64_t key);
    int symmetryOf(BaseNode* node);

private:
    void restrictLegalMoves(BaseNode* node, GoBitmap legal, BoardPoint played, bool showInactive);
    void applyZone(BaseNode* node, GoBitmap zone, BoardPoint zoneMove);
    // The empty points that were active at node before and are not any
    // more (played excepted), marked with colour on node and listed as
    // "B[A1]" for its comment.
    std::string markInactive(
        BaseNode* node, GoBitmap before, GoBitmap after, BoardPoint played, const char* colour);
    void appendToRunLog(const std::string& text);
    void writeReports(BaseNode* root);
    void localSearchAnswer(BaseNode* node, const std::string& message);
    GoLoopTables loopTables() const;
    // The GoPositions row of a position; false (with the snapshot
    // "InsertGoPositionError.sgf") when it could not be written.
    bool insertGoPosition(BaseNode* node, std::uint64_t key, std::uint64_t baseKey, int loopDepth);
    // node's key, then up to LoopDepth - 1 keys above it through the first
    // stored parent of each.
    std::vector<std::uint64_t> lineKeys(BaseNode* node);
    // A cycle on a winning line: the run log gets the report, the record is
    // saved as "GHI_problem_Happen.sgf".
    void reportCycle(BaseNode* node);
    bool checkGraphHistory(BaseNode* node, std::uint64_t key, bool topLevel, int depth);

    Settings settings_;
    GoDbHashTable keys_;
    GoBoard board_ {kBoardSize};
    Counters counters_;
    std::int32_t lastJobId_ = 0;
    bool runLogCreated_ = false;
    std::unordered_map<const BaseNode*, std::string> resendArguments_;
    // Set for the rest of a graph-history check when the piece counts show
    // that no cycle is possible.
    bool reduce_ = false;
    // Positions looked through by the running top-level check.
    std::unordered_set<std::uint64_t> checked_;
};

} // namespace job_level
