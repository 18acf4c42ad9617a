#pragma once

#include "JobLevelTestSupport.h"
#include "db/JobLevelFixture.h"
#include "db/JobTableAccess.h"
#include "joblevel/GoUctSearch.h"
#include "joblevel/framework/Middleware.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// A Go UCT search on fresh job-level tables of one backend, over a 7 x 7
// record, with jobs that the test answers itself (or runs through
// whatever job operations it sets).
class SearchFixture {
public:
    // False (with the reason) when the backend's server is missing.
    bool open(const JobLevelBackend& backend, std::string& reason);

    // The line B[DD] W[CE] B[CC] below a root with SZ[7]; returns its end.
    MoveNode* threeMoves();
    // Makes the search with settings and starts it at root on the middleware.
    void start(BaseNode* root, tarn::client::JobOperationInterfaceExtension* operations = nullptr);
    // The search's key of a node.
    std::uint64_t key(BaseNode* node) { return search->algorithm().key(node); }
    int position(BaseNode* node, const std::string& column)
    {
        return JobTableAccess(db.primary()).getPositionField(key(node), column);
    }
    // A column of the edge into node, as text.
    std::string edge(BaseNode* node, const std::string& column);
    double edgeNumber(BaseNode* node, const std::string& column) { return std::stod(edge(node, column)); }
    // Answers job jobId as an engine would.
    void answer(std::int32_t jobId, const std::string& line) { middleware.onMessage(jobId, line); }
    std::int32_t lastJob() const { return operations.order.empty() ? 0 : operations.order.back(); }
    std::string argument(std::int32_t jobId) const { return operations.argument(jobId); }
    int count(const std::string& sql);

    JobLevelFixture db;
    TestTree tree;
    job_level::GoUctSettings settings;
    std::unique_ptr<job_level::GoUctSearch> search;
    FakeJobOperations operations;
    job_level::framework::Middleware middleware;
};

// The full argument of a job at a node whose moves are path and whose
// ignored moves are ignore ("" for none).
std::string jobArgument(const std::string& path, const std::string& ignore = "");
