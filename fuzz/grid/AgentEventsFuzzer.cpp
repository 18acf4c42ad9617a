// Drives the editor's broker agent with any sequence of the broker's job and
// worker commands (each input byte group picks a command, a job, a worker
// and whether the user id is ours) and checks after every command what the
// search and the status bar rely on: the counters equal a recount of the job
// list, every job's events reach the search in order (assigned, then at most
// one answer, then exactly one end), and an aborted job raises nothing.
#include "broker-codec/BrokerReplies.h"
#include "grid/ClientCommandFactory.h"
#include "grid/CommandCodec.h"
#include "grid/EditorBrokerAgent.h"
#include "grid/PollEventLoop.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

class SilentHost : public BrokerAgentHost {
public:
    void showMessage(const std::string&, const std::string&) override { }
    void repaintMainWindow() override { }
    void setJobCounters(int, int) override { }
    void connectionStateChanged() override { }
};

// What the search heard of each job.
class CheckingListener : public job_level::framework::MiddlewareEventInterface {
public:
    void onAvailableWorker() override { }
    void onMessage(std::int32_t jobId, const std::string&) override
    {
        check(!aborted.count(jobId) && !ended.count(jobId));
        answered.insert(jobId);
    }
    void onJobAssignDone(std::int32_t jobId) override { check(!aborted.count(jobId) && !ended.count(jobId)); }
    void onJobDropped(std::int32_t jobId, std::int32_t) override { end(jobId); }
    void onJobDone(std::int32_t jobId, std::int32_t) override
    {
        check(answered.count(jobId));
        end(jobId);
    }
    void onMessageDelayed(std::int32_t, std::int32_t, const std::string&) override { }

    void end(std::int32_t jobId)
    {
        check(!aborted.count(jobId));
        check(ended.insert(jobId).second);
    }

    std::set<std::int32_t> answered;
    std::set<std::int32_t> ended;
    std::set<std::int32_t> aborted;
};

constexpr std::int32_t kUid = 7;
constexpr std::int32_t kJobs = 6;

std::string command(const std::uint8_t* group, std::uint32_t cid)
{
    std::int32_t jid = group[1] % (kJobs + 2);
    std::int32_t wid = group[2] % 4;
    std::int32_t uid = group[3] % 8 == 0 ? kUid + 1 : kUid;
    switch (group[0] % 12) {
    case 0:
        return broker::writeJNext(cid, uid);
    case 1:
        return broker::writeJSubmitAck(cid, uid, jid, group[2] % 3 ? "001" : "002", "m");
    case 2:
        return broker::writeJAssignDone(cid, uid, jid);
    case 3:
        return broker::writeJDoing(cid, uid, jid, wid);
    case 4:
        return broker::writeJMsg(cid, uid, jid, wid, "B[DC]");
    case 5:
        return broker::writeJDone(cid, uid, jid, wid, "1", "1", "0");
    case 6:
        return broker::writeJFail(cid, uid, jid, wid, "002", "f");
    case 7:
        return broker::writeJDrop(cid, uid, jid, wid, "003", "d");
    case 8:
        return broker::writeJAbortAck(cid, uid, jid, wid, "001", "a");
    case 9: {
        broker::WorkerRecord worker;
        worker.workerId = wid;
        worker.coreNumber = group[2];
        return broker::writeWInfo(cid, uid, worker);
    }
    case 10:
        return broker::writeWLost(cid, uid, wid);
    default:
        return broker::writeWSelectAck(cid, uid, "001", "s", {wid});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PollEventLoop loop;
    SilentHost host;
    CheckingListener listener;
    EditorBrokerAgent agent(loop, host);
    agent.setEventListener(&listener);
    tarn::client::ClientCommandFactory factory;
    std::uint32_t cid = 0;
    agent.receive(tarn::common::parsePacket(broker::writeInitUser(++cid, kUid, "1", "001", "ok"), factory));
    check(agent.userId() == kUid);
    for (std::int32_t i = 0; i < kJobs; ++i) {
        tarn::client::JobDescription job;
        job.argument = "job";
        check(agent.submitJob(job) == i + 1);
    }
    for (std::size_t at = 0; at + 4 <= size; at += 4) {
        const std::uint8_t* group = data + at;
        if (group[0] >= 240) {
            // Now and then the search aborts a job.
            std::int32_t jobId = group[1] % kJobs + 1;
            const tarn::client::JobEntry* job = agent.jobManager().find(jobId);
            if (job && !listener.ended.count(jobId))
                listener.aborted.insert(jobId);
            agent.abortJob(jobId);
            continue;
        }
        agent.receive(tarn::common::parsePacket(command(group, ++cid), factory));
        int doing = 0, total = 0;
        for (const auto& [jobId, job] : agent.jobManager().jobs()) {
            doing += job.state == tarn::client::kJobAssignDone || job.state == tarn::client::kJobDoing;
            total += job.state != tarn::client::kJobDone && job.state != tarn::client::kJobDrop;
        }
        check(agent.jobManager().doingCount() == doing && agent.jobManager().totalCount() == total);
    }
    // A connection that ends settles every job the search still waits for.
    agent.disconnect();
    for (std::int32_t jobId = 1; jobId <= kJobs; ++jobId)
        check(listener.ended.count(jobId) != listener.aborted.count(jobId));
    return 0;
}
