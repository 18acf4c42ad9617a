#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The documents the broker sends to a client, printed in the protocol's form.
// Every field the client requires is sent with text: an empty value becomes
// "-" (only the MSG of JMSG may be empty).
// Each writer takes the broker's sequence number for the document's CID.
namespace broker {

struct WorkerJobRecord {
    std::int32_t userId = 0;
    std::string userIp;
    std::string userName;
    std::string time;
    std::int32_t priority = 0;
    bool locked = false;
    std::string appName;
};

struct WorkerRecord {
    std::int32_t workerId = 0;
    std::string internalIp;
    std::string externalIp;
    std::string brokerIp;
    std::string brokerPort;
    bool virtualMachine = false;
    std::string os;
    std::string hostName;
    std::string organization;
    std::int32_t coreNumber = 0;
    std::int32_t coreAvailable = 0;
    std::int32_t coreUsed = 0;
    std::string cpuSpeed;
    std::string cpuUsage;
    std::string ramSize;
    std::string ramUsage;
    std::string intOps;
    std::string floatOps;
    std::vector<WorkerJobRecord> jobs;
    std::string description;
};

// The code the client treats as success.
inline constexpr std::string_view kSuccessCode = "001";

// connectAddress is "host:port".
std::string writeInitConnect(std::uint32_t cid, std::string_view connectAddress);
std::string writeHeartBeat(std::uint32_t cid);
std::string writeInitUser(std::uint32_t cid, std::int32_t uid, std::string_view brokerVersion,
    std::string_view code, std::string_view msg);
std::string writeRejectUser(
    std::uint32_t cid, std::string_view brokerVersion, std::string_view code, std::string_view msg);
std::string writeWLost(std::uint32_t cid, std::int32_t uid, std::int32_t wid);
std::string writeWInfo(std::uint32_t cid, std::int32_t uid, const WorkerRecord& worker);
// WORKER_LIST is written with the success code only.
std::string writeWSelectAck(std::uint32_t cid, std::int32_t uid, std::string_view code, std::string_view msg,
    const std::vector<std::int32_t>& workerIds);
std::string writeJNext(std::uint32_t cid, std::int32_t uid);
std::string writeJSubmitAck(
    std::uint32_t cid, std::int32_t uid, std::int32_t jid, std::string_view code, std::string_view msg);
std::string writeJAbortAck(std::uint32_t cid, std::int32_t uid, std::int32_t jid, std::int32_t wid,
    std::string_view code, std::string_view msg);
std::string writeJAssignDone(std::uint32_t cid, std::int32_t uid, std::int32_t jid);
std::string writeJDoing(std::uint32_t cid, std::int32_t uid, std::int32_t jid, std::int32_t wid);
// APPNAME and A_VERSION are written when not empty.
std::string writeJMsg(std::uint32_t cid, std::int32_t uid, std::int32_t jid, std::int32_t wid,
    std::string_view msg, std::string_view appName = {}, std::string_view appVersion = {});
std::string writeJFail(std::uint32_t cid, std::int32_t uid, std::int32_t jid, std::int32_t wid,
    std::string_view code, std::string_view msg);
std::string writeJDrop(std::uint32_t cid, std::int32_t uid, std::int32_t jid, std::int32_t wid,
    std::string_view code, std::string_view msg);
std::string writeJDone(std::uint32_t cid, std::int32_t uid, std::int32_t jid, std::int32_t wid,
    std::string_view stime, std::string_view utime, std::string_view ktime);

} // namespace broker
