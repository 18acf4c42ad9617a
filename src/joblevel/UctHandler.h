#pragma once

#include "db/AlgorithmField.h"
#include "joblevel/framework/BfsHandler.h"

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
    // statements prepared: one prepared text per batch size.
    static constexpr std::size_t kScoreBatch = 64;

    void recomputeScores(DatabaseAdaptor& target, std::vector<std::uint64_t> positions);
    bool resetBusyFlags(DatabaseAdaptor& target);

    double uctConstant_;
    double vConstant_;
};

} // namespace job_level
