/*
 * Shared helpers for the job-level tests. ConsoleCapture collects what is written to the debug
 * console while it exists. FakeJobOperations keeps each submitted job under its id and records
 * aborts and inputs, so a test can find a job by its argument and answer it itself. TestTree owns
 * a game tree and appends moves below any node.
 */
#pragma once

#include "base/DebugConsole.h"
#include "grid/JobOperationInterfaceExtension.h"
#include "record/GameTree.h"
#include "record/TagTable.h"

#include <map>
#include <string>
#include <vector>

// Everything written to the debug console while it lives.
struct ConsoleCapture : DebugOutput {
    // Attached in the constructor and detached in the destructor, so only text written while the
    // object is alive ends up in written; saveText calls are dropped.
    ConsoleCapture() { debugConsole().attachOutput(this); }
    ~ConsoleCapture() override { debugConsole().detachOutput(); }
    void write(const std::string& text) override { written += text; }
    void saveText(const std::string&) override { }
    std::string written;
};

// Job operations that only record: the test answers the jobs itself.
class FakeJobOperations : public tarn::client::JobOperationInterfaceExtension {
public:
    std::int32_t submitJob(const tarn::client::JobDescription& job) override
    {
        // Ids start at 1 and rise by one per submission and are never reused, so the n-th job
        // submitted has id n.
        const std::int32_t id = nextId++;
        jobs[id] = job;
        order.push_back(id);
        return id;
    }
    int abortJob(std::int32_t jobId) override
    {
        aborted.push_back(jobId);
        // Every attempt is listed in aborted, but only a known id is erased and gets kDone; the id
        // stays in order either way.
        return jobs.erase(jobId) > 0 ? kDone : kFailed;
    }
    int sendJobinput(std::int32_t jobId, const std::string& input) override
    {
        inputs.emplace_back(jobId, input);
        return kDone;
    }
    // Worker selection always fails here, for both overloads.
    int selectWorker(const std::vector<tarn::client::WorkerFilter>&, std::int32_t) override
    {
        return kFailed;
    }
    int selectWorker(const std::vector<std::int32_t>&, std::int32_t, std::int32_t) override
    {
        return kFailed;
    }
    std::optional<std::string> jobArgument(std::int32_t jobId) const override
    {
        // Unknown or aborted ids give std::nullopt here, whereas argument() below throws
        // std::out_of_range through map::at.
        auto found = jobs.find(jobId);
        if (found == jobs.end())
            return std::nullopt;
        return found->second.argument;
    }
    const std::string& argument(std::int32_t jobId) const { return jobs.at(jobId).argument; }

    std::int32_t nextId = 1;
    std::map<std::int32_t, tarn::client::JobDescription> jobs;
    std::vector<std::int32_t> order;
    std::vector<std::int32_t> aborted;
    std::vector<std::pair<std::int32_t, std::string>> inputs;
};

// A game tree that is torn down with the test.
class TestTree {
public:
    BranchNode* root() const { return root_.get(); }

    // Appends a move of colour at (x, y) below parent ((-1, -1) a pass).
    static MoveNode* play(BaseNode* parent, int colour, int x, int y)
    {
        auto* move = new MoveNode;
        move->color = colour;
        move->x = x;
        move->y = y;
        // The move number continues from a move parent and starts at 1 below any other node, such
        // as the root.
        move->moveNumber = parent->isMove() ? static_cast<MoveNode*>(parent)->moveNumber + 1 : 1;
        appendChild(parent, move);
        return move;
    }

private:
    TreeRoot root_ = createRoot();
};
