#pragma once

#include "grid/JobDescription.h"
#include "grid/message/WorkerFilter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarn::client {

// The client's outgoing operations. Each sends its command, or queues it
// when it cannot be written now. Results: kPosted (written or queued),
// kSocketError (the socket reported an error; the command stays queued),
// kNotLoggedIn, kAlreadyLoggedIn.
class OperationInterface {
public:
    static constexpr int kPosted = 0;
    static constexpr int kSocketError = 1;
    static constexpr int kNotLoggedIn = 7;
    static constexpr int kAlreadyLoggedIn = 8;

    virtual ~OperationInterface() = default;
    // NEW_USER without a user id; kAlreadyLoggedIn while a user id is held.
    // The three values are kept for relogin().
    virtual int login(const std::string& name, const std::string& password, const std::string& description)
        = 0;
    // NEW_USER with the user id and the values kept from the last login.
    virtual int relogin() = 0;
    // EXIT; forgets the user id and the kept values.
    virtual int logout() = 0;
    // ASK_INFO for every worker, the workers of an organization, or the
    // listed workers.
    virtual int askInfo() = 0;
    virtual int askInfo(const std::string& organization) = 0;
    virtual int askInfo(const std::vector<std::int32_t>& workerIds) = 0;
    // WSELECT by filters, or by worker ids.
    virtual int selectWorker(const std::vector<WorkerFilter>& filters, std::int32_t priority) = 0;
    virtual int selectWorker(
        const std::vector<std::int32_t>& workerIds, std::int32_t priority, std::int32_t maxCore)
        = 0;
    // JSUBMIT of the job with that id.
    virtual int submitJob(std::int32_t jobId, const JobDescription& job) = 0;
    // JABORT and JIN.
    virtual int abortJob(std::int32_t jobId) = 0;
    virtual int sendJobinput(std::int32_t jobId, const std::string& input) = 0;
};

} // namespace tarn::client
