#pragma once

#include "grid/JobOperationInterfaceExtension.h"
#include "grid/MiddlewareEventInterface.h"

#include <map>
#include <string>
#include <vector>

// Stands in for the middleware with its search: submits "job N" through the
// job operations whenever a worker is free (while jobs are left), and
// writes every event it hears into a journal. With dispatchOnResult it
// submits the next job from inside onMessage, as the middleware does when
// it was idle.
class ScriptedSearch : public job_level::framework::MiddlewareEventInterface {
public:
    ScriptedSearch(tarn::client::JobOperationInterfaceExtension& jobs, int jobLimit)
        : jobs_(jobs)
        , jobLimit_(jobLimit)
    {
    }

    void onAvailableWorker() override
    {
        if (submitted_ >= jobLimit_) {
            journal.push_back("idle");
            return;
        }
        ++submitted_;
        tarn::client::JobDescription job;
        job.appName = "jl-go-engine";
        job.argument = argumentPrefix + std::to_string(submitted_);
        std::int32_t id = jobs_.submitJob(job);
        journal.push_back("submit " + job.argument + " -> " + std::to_string(id));
    }
    void onMessage(std::int32_t jobId, const std::string& message) override
    {
        journal.push_back("result " + std::to_string(jobId) + " " + message);
        if (dispatchOnResult)
            onAvailableWorker();
    }
    void onJobAssignDone(std::int32_t jobId) override
    {
        journal.push_back("assigned " + std::to_string(jobId));
    }
    void onJobDropped(std::int32_t jobId, std::int32_t workerId) override
    {
        journal.push_back("dropped " + std::to_string(jobId) + " by " + std::to_string(workerId));
    }
    void onJobDone(std::int32_t jobId, std::int32_t) override
    {
        journal.push_back("done " + std::to_string(jobId));
    }
    void onMessageDelayed(std::int32_t jobId, std::int32_t, const std::string&) override
    {
        journal.push_back("delayed " + std::to_string(jobId));
    }

    std::vector<std::string> journal;
    bool dispatchOnResult = false;
    std::string argumentPrefix = "-mode jlmcts -conf_str 'job ";

private:
    tarn::client::JobOperationInterfaceExtension& jobs_;
    int jobLimit_;
    int submitted_ = 0;
};

// Runs nothing: hands out ids from 101 and counts what it was asked.
class FakeJobRunner : public tarn::client::JobOperationInterfaceExtension {
public:
    std::int32_t submitJob(const tarn::client::JobDescription& job) override
    {
        arguments[nextId] = job.argument;
        return nextId++;
    }
    int abortJob(std::int32_t) override { return ++calls; }
    int sendJobinput(std::int32_t, const std::string&) override { return ++calls; }
    int selectWorker(const std::vector<tarn::client::WorkerFilter>&, std::int32_t) override
    {
        return ++calls;
    }
    int selectWorker(const std::vector<std::int32_t>&, std::int32_t, std::int32_t) override
    {
        return ++calls;
    }
    std::optional<std::string> jobArgument(std::int32_t jobId) const override
    {
        auto found = arguments.find(jobId);
        return found == arguments.end() ? std::nullopt : std::optional<std::string>(found->second);
    }

    std::int32_t nextId = 101;
    std::map<std::int32_t, std::string> arguments;
    int calls = 0;
};
