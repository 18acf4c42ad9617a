#pragma once

#include "grid/BaseBrokerAgent.h"
#include "grid/ClientCommandFactory.h"
#include "grid/HandlerInterface.h"
#include "grid/JobHandlerInterface.h"
#include "grid/OperationInterface.h"

#include <cstdint>
#include <string>

namespace tarn::client {

// The client session over one broker connection: the user id, the values of
// the last login, the client's outgoing operations, and the dispatch of the
// session and job commands to their handlers. Commands for a user id other
// than the one held are ignored (grid log level 2).
class BrokerAgent : public common::BaseBrokerAgent, public OperationInterface {
public:
    BrokerAgent(HandlerInterface& handler, JobHandlerInterface& jobHandler);

    void beforeDispatch(const common::CommandPacket& packet) override;
    int dispatch(common::CommandPacket packet) override;

    int login(const std::string& name, const std::string& password, const std::string& description) override;
    int relogin() override;
    int logout() override;
    int askInfo() override;
    int askInfo(const std::string& organization) override;
    int askInfo(const std::vector<std::int32_t>& workerIds) override;
    int selectWorker(const std::vector<WorkerFilter>& filters, std::int32_t priority) override;
    int selectWorker(
        const std::vector<std::int32_t>& workerIds, std::int32_t priority, std::int32_t maxCore) override;
    int submitJob(std::int32_t jobId, const JobDescription& job) override;
    int abortJob(std::int32_t jobId) override;
    int sendJobinput(std::int32_t jobId, const std::string& input) override;

    // 0 while no user is logged in.
    std::int32_t userId() const { return userId_; }
    bool loggedIn() const { return userId_ != 0; }
    const std::string& userName() const { return userName_; }

protected:
    // The broker's session is gone: the user id is dropped, the values of
    // the last login are kept for logging in again.
    void forgetUser() { userId_ = 0; }
    bool hasLoginValues() const { return !userName_.empty(); }
    const std::string& password() const { return password_; }
    const std::string& description() const { return description_; }

private:
    // Whether an incoming command is for the user id held; logs it when not.
    bool forThisUser(const common::CommandPacket& packet, std::int32_t uid);
    int dispatchJobCommand(const common::CommandPacket& packet);

    ClientCommandFactory factory_;
    HandlerInterface& handler_;
    JobHandlerInterface& jobHandler_;
    std::int32_t userId_ = 0;
    std::string userName_;
    std::string password_;
    std::string description_;
};

} // namespace tarn::client
