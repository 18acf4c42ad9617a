#pragma once

#include "db/BfsStatements.h"
#include "db/JobLevelCache.h"
#include "db/JobTableAccess.h"
#include "joblevel/framework/NodeStatistics.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class DatabaseAdaptor;
class JobLevelStorage;

namespace job_level::framework {

class BfsRetriever;

// One edge of the stored tree: the move of colour (0 black, 1 white) from
// the position `from` to the position `to`.
struct PathEdge {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    int colour = 0;
};

// The statistics and the selection order of a best-first search, and its
// access to the job-level tables: positions, edges, busy flags, the cache.
// Statements go to the primary adaptor of the storage under its current
// table names. A write that must change a row and changes none is written
// to the debug console and counted (lostWrites).
class BfsHandler {
public:
    // The tables of the single-thread probe.
    static constexpr const char* kProbeMoves = "SingleThreadMoves";
    static constexpr const char* kProbePositions = "SingleThreadPositions";

    // orderClause: what selection orders the children by, before MoveId
    // ("UcbScore DESC"); a list of the handler's own column names.
    BfsHandler(JobLevelStorage& storage, std::string orderClause);
    // Writes the cache back.
    virtual ~BfsHandler();
    BfsHandler(const BfsHandler&) = delete;
    BfsHandler& operator=(const BfsHandler&) = delete;

    JobLevelStorage& storage() const { return storage_; }
    DatabaseAdaptor& adaptor() const;
    BfsStatements& statements() { return statements_; }
    JobTableAccess& access() { return access_; }
    JobLevelCache& cache() { return cache_; }
    const std::string& orderClause() const { return orderClause_; }

    // A job's result stored as the new edge: the new position gets the
    // result's value and stops expanding when it is lost for the player who
    // moved into it; the job's position stops expanding when the result
    // says the engine has nothing further there. Then onNewEdge.
    virtual void update(const PathEdge& edge, const BfsRetriever& result);
    // The position row exists (in the cache mode it is copied from MySQL
    // when there); true when this call created it.
    bool createPositionIfMissing(std::uint64_t key);
    // The edge row; true when this call wrote it. Counts the expansion.
    bool insertEdge(const PathEdge& edge, int moveValue);
    // A position of the line of play: its row and the edge from its parent
    // (none for the game's start), with the children in the cache.
    void registerNode(std::optional<PathEdge> edge, std::uint64_t key, int moveValue);
    // Copies the position's children into the cache unless they are there.
    void faultInChildren(std::uint64_t key);
    // The undecided, not busy child first in the selection order.
    std::optional<BfsStatements::Child> selectChild(std::uint64_t key);
    // Start of a run, before anything is copied into the cache: no position
    // of the run's database is busy or running and the visits of jobs that
    // will never report are withdrawn.
    virtual bool resetBusyFlags();
    // The visit statistics of the edges of a path when a job is dispatched
    // at its end (dispatched) or answered there (not dispatched); path[0] is
    // the edge into the job's node, the last one starts at the game's start.
    virtual void onPathUpdate(const std::vector<PathEdge>& path, bool dispatched) = 0;
    // The first visit of a new edge.
    virtual void onNewEdge(const PathEdge& edge, const BfsRetriever& result) = 0;
    // The selection scores of the children of each position.
    virtual void recomputeScores(const std::vector<std::uint64_t>& positions) = 0;
    // The edges lose the visit of a job that will not report.
    void withdrawVisits(const std::vector<PathEdge>& path);

    // IsDoing of a position with children follows its children: 0 while
    // one unsolved child is selectable, 1 while unsolved children are all
    // busy, else IsRunningJob. Positions without children keep theirs.
    // Returns whether it changed.
    bool refreshIsDoing(std::uint64_t key);
    bool hasRunningJob(std::uint64_t key);
    bool hasChildren(std::uint64_t key);
    int winValue(std::uint64_t key);
    bool setWinValue(std::uint64_t key, int value);
    bool setRunningJob(std::uint64_t key, bool running);
    bool setIsDoing(std::uint64_t key, bool doing);
    bool setStopExpanding(std::uint64_t key);
    bool stopsExpanding(std::uint64_t key);

    // The edge into a node: its statistics with its position's flags.
    NodeStatistics describeNode(const PathEdge& edge);
    // One row per child of the position, in the order of creation.
    std::vector<NodeStatistics> describeChildren(std::uint64_t key);

    // Writes the cache back and, at every multiple of the checkpoint
    // interval of inserted edges, thins it out; the positions in keep (the
    // run's line of play) and their edges stay.
    void checkpoint(const std::vector<std::uint64_t>& keep);
    bool flush();
    // The tables of the single-thread probe: empty SingleThreadMoves and
    // SingleThreadPositions with their indexes, made anew beside the current
    // tables, which keep their names and rows. False when a step failed; the
    // current tables are never left under another name.
    bool prepareProbeTables();

    std::uint64_t expansionCounter() const { return expansionCounter_; }
    std::uint64_t lostWrites() const { return lostWrites_; }

protected:
    // Runs a statement with bound values (DatabaseAdaptor::executeBound)
    // that must change `rows` rows; false (and counted) when it failed or
    // changed fewer.
    bool write(DatabaseAdaptor& adaptor, const std::string& sql, std::span<const SqlValue> values,
        std::uint64_t rows = 1);
    // "(FromHashkey = ? AND ToHashkey = ?) OR ..." for the edges, whose keys
    // are appended to values.
    static std::string edgeCondition(const std::vector<PathEdge>& edges, std::vector<SqlValue>& values);

private:
    // column is one of the position columns named by this class.
    bool setPositionFlag(const char* column, std::uint64_t key, int value);

    JobLevelStorage& storage_;
    std::string orderClause_;
    JobTableAccess access_;
    BfsStatements statements_;
    JobLevelCache cache_;
    std::uint64_t expansionCounter_ = 0;
    std::uint64_t lostWrites_ = 0;
};

} // namespace job_level::framework
