#pragma once

#include "db/AlgorithmField.h"
#include "joblevel/framework/BfsHandler.h"

#include <optional>
#include <string>
#include <vector>

namespace job_level {

// The statistics of job-level Monte-Carlo tree search. Every edge keeps
// MoveCount (visits, jobs in flight included), JobCount (jobs in flight),
// WinRate (mean result of the answered visits for the player who made the
// edge's move), WinRateSquareSum, and UcbScore = WinRate + K * sqrt(ln N /
// MoveCount), N the visits of all edges of the parent; selection takes the
// highest score. Visits count when a job is dispatched, results when it is
// answered; the scores of a parent's children are brought up to date after
// every change of its edges.
class UctHandler : public framework::BfsHandler {
public:
    // The score of an edge that has no visit: above every visited one.
    static constexpr double kUnvisitedScore = 1e9;

    // The WinRate, WinRateSquareSum and UcbScore columns, in that order.
    static AlgorithmFields algorithmFields();

    // storage must have been made with algorithmFields().
    UctHandler(JobLevelStorage& storage, double uctConstant, double vConstant);

    void onNewEdge(const framework::PathEdge& edge, const framework::BfsRetriever& result) override;
    void onPathUpdate(const std::vector<framework::PathEdge>& path, bool dispatched) override;
    void recomputeScores(const std::vector<std::uint64_t>& positions) override;
    bool resetBusyFlags() override;

    double uctConstant() const { return uctConstant_; }
    // Kept with the settings; the score does not use it.
    double vConstant() const { return vConstant_; }

private:
    // The most scores one statement rewrites on an engine that keeps its
    // statements prepared: one prepared text per batch size. A longer
    // CASE costs more on every row it rewrites.
    static constexpr std::size_t kScoreBatch = 32;

    // A child edge of a position as the scores need it.
    struct ScoredEdge {
        std::uint64_t parent = 0;
        std::uint64_t child = 0;
        std::int64_t id = 0;
        double winRate = 0;
        int visits = 0;
        // Nothing when no score is stored.
        std::optional<double> stored;
        // A dispatched job's path passes it: its visit is written with its score.
        bool onPath = false;
    };
    // The score text an edge gets.
    struct Score {
        std::int64_t id = 0;
        std::string text;
    };

    void recomputeScores(DatabaseAdaptor& target, std::vector<std::uint64_t> positions);
    // A dispatched job's visit of every edge of the path written together
    // with the scores it changes, from one read of the siblings. False, with
    // nothing written, when an edge of the path is not stored or is passed
    // twice: the edges are then counted by their keys, as far as they are
    // found.
    bool countVisitsWithScores(DatabaseAdaptor& target, const std::vector<framework::PathEdge>& path);
    // An answered job's result on every edge of the path (by row, as a
    // dispatch counts its visits), then the scores it changes; the siblings
    // are read once, before. False, with nothing written, in the same cases.
    bool countResultWithScores(DatabaseAdaptor& target, const std::vector<framework::PathEdge>& path);
    // The row in edges of every edge of the path; nothing when one is
    // missing or the path passes one twice.
    static std::optional<std::vector<std::size_t>> locatePath(
        const std::vector<ScoredEdge>& edges, const std::vector<framework::PathEdge>& path);
    // "?,?,..." for the MoveIds, which are appended to values.
    static std::string idMarks(const std::vector<std::int64_t>& ids, std::vector<SqlValue>& values);
    static std::vector<std::uint64_t> parentsOf(const std::vector<framework::PathEdge>& path);
    // The children of the positions, ordered by parent and child key.
    static std::vector<ScoredEdge> readChildren(
        DatabaseAdaptor& target, std::vector<std::uint64_t> positions);
    // The scores that differ from the stored ones (changed) and those of the
    // edges on a path (visited, all of them).
    void changedScores(
        const std::vector<ScoredEdge>& edges, std::vector<Score>& changed, std::vector<Score>& visited) const;
    // alsoSet: further assignments of the statement, each followed by ", ".
    void writeScores(DatabaseAdaptor& target, const std::vector<Score>& scores, const char* alsoSet);
    bool resetBusyFlags(DatabaseAdaptor& target);

    double uctConstant_;
    double vConstant_;
};

} // namespace job_level
