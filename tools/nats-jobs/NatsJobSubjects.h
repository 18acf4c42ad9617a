#pragma once

#include <string>
#include <string_view>

// How the stand-in broker and its workers meet on NATS: subject names and
// message headers only; payloads are the raw bytes of a job's argument, of
// an engine's output or of a job's input.
namespace natsjobs {

// Jobs for any worker, taken by one member of the queue group. Headers:
// kJobKey, kEvents, kAppName, kAppVersion, kMaxSeconds; payload: the
// argument. The message's reply subject receives the worker's answer
// (kJobKey, kWorker, kAccepted "yes" or "no").
inline constexpr std::string_view kJobsSubject = "jl.jobs";
inline constexpr std::string_view kWorkersQueue = "jl-workers";
// A broker asks every worker to announce itself at once.
inline constexpr std::string_view kHelloSubject = "jl.workers.hello";
// A worker's announcement, on start, every kAnnounceSeconds and after every
// change of its jobs. Headers: kWorker, kSlots, kBusy, kHost, kOs,
// kCpuSpeed, kCpuUsage, kRamSize, kRamUsage, kOrganization, kDescription,
// kAddress.
inline constexpr std::string_view kInfoSubject = "jl.workers.info";
// A worker that stops. Header: kWorker.
inline constexpr std::string_view kByeSubject = "jl.workers.bye";
inline constexpr int kAnnounceSeconds = 2;
// A worker not heard of for this long is gone.
inline constexpr int kWorkerTimeoutSeconds = 3 * kAnnounceSeconds;

// Jobs for one worker (as kJobsSubject) and its control messages
// (kJobKey and kEvents of the job, kAction "abort" or "input"; payload:
// the input).
std::string workerJobsSubject(std::string_view worker);
std::string workerControlSubject(std::string_view worker);
// Where a broker hears of its jobs. Headers: kJobKey, kWorker, kEvent
// ("doing", "output", "finished", "failed", "aborted"); finished adds kWall,
// kUser, kSystem (seconds), failed adds kReason; output carries the text.
std::string brokerEventsSubject(std::string_view broker);
std::string brokerAcceptSubject(std::string_view broker);

// A name usable inside a subject: letters, digits, "-" and "_" kept,
// anything else made "_".
std::string subjectToken(std::string_view text);

inline constexpr const char* kJobKey = "Job-Key";
inline constexpr const char* kEvents = "Events";
inline constexpr const char* kAppName = "App-Name";
inline constexpr const char* kAppVersion = "App-Version";
inline constexpr const char* kMaxSeconds = "Max-Seconds";
inline constexpr const char* kWorker = "Worker";
inline constexpr const char* kAccepted = "Accepted";
inline constexpr const char* kAction = "Action";
inline constexpr const char* kEvent = "Event";
inline constexpr const char* kWall = "Wall";
inline constexpr const char* kUser = "User";
inline constexpr const char* kSystem = "System";
inline constexpr const char* kReason = "Reason";
inline constexpr const char* kSlots = "Slots";
inline constexpr const char* kBusy = "Busy";
inline constexpr const char* kHost = "Host";
inline constexpr const char* kOs = "Os";
inline constexpr const char* kCpuSpeed = "Cpu-Speed";
inline constexpr const char* kCpuUsage = "Cpu-Usage";
inline constexpr const char* kRamSize = "Ram-Size";
inline constexpr const char* kRamUsage = "Ram-Usage";
inline constexpr const char* kOrganization = "Organization";
inline constexpr const char* kDescription = "Description";
inline constexpr const char* kAddress = "Address";

} // namespace natsjobs
