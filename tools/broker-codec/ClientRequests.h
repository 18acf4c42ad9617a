#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// What a client sends to the broker, as the broker reads it. Reading is
// strict: integers must be whole decimal numbers, id lists single-space
// separated, CMD the first and CID the last child of ROOT.
namespace broker {

struct NewConnectRequest {
    bool operator==(const NewConnectRequest&) const = default;
};

struct ExitRequest {
    bool operator==(const ExitRequest&) const = default;
};

struct NewUserRequest {
    // Present on a re-login only.
    std::optional<std::int32_t> uid;
    std::string clientVersion;
    std::string name;
    std::string password;
    std::string description;
    bool operator==(const NewUserRequest&) const = default;
};

struct AskInfoRequest {
    std::int32_t uid = 0;
    // Neither: every worker.
    std::optional<std::vector<std::int32_t>> workerIds;
    std::optional<std::string> organization;
    bool operator==(const AskInfoRequest&) const = default;
};

// The elements of one FILTER, in document order.
struct FilterRequest {
    std::vector<std::pair<std::string, std::string>> elements;
    bool operator==(const FilterRequest&) const = default;
};

struct WSelectRequest {
    std::int32_t uid = 0;
    std::optional<std::vector<std::int32_t>> workerIds;
    // Present exactly when workerIds is.
    std::optional<std::int32_t> maxCore;
    std::vector<FilterRequest> filters;
    std::int32_t priority = 0;
    bool operator==(const WSelectRequest&) const = default;
};

struct JSubmitRequest {
    std::int32_t uid = 0;
    std::int32_t jid = 0;
    std::string appName;
    std::string appVersion;
    std::int32_t priority = 0;
    // Absent means one core.
    std::optional<std::int32_t> cores;
    bool abortable = false;
    // Both present or both absent.
    std::optional<std::string> avgTime;
    std::optional<std::string> maxTime;
    std::string argument;
    bool operator==(const JSubmitRequest&) const = default;
};

struct JAbortRequest {
    std::int32_t uid = 0;
    std::int32_t jid = 0;
    bool operator==(const JAbortRequest&) const = default;
};

struct JInRequest {
    std::int32_t uid = 0;
    std::int32_t jid = 0;
    std::string message;
    bool operator==(const JInRequest&) const = default;
};

using ClientRequest = std::variant<NewConnectRequest, ExitRequest, NewUserRequest, AskInfoRequest,
    WSelectRequest, JSubmitRequest, JAbortRequest, JInRequest>;

struct ReceivedRequest {
    std::string command;
    std::uint32_t cid = 0;
    ClientRequest request;
};

// Nothing when the document is not well-formed, names no client command, or
// lacks an element the command needs.
std::optional<ReceivedRequest> readClientRequest(std::string_view document);

} // namespace broker
