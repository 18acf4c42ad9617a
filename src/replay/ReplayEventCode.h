#pragma once

#include <cstdint>

namespace job_level {

// Codes of replay events. The high byte is the interface, the low byte the
// operation: even for the event after the operation, plus 1 for the event
// before it. Outside a replay (live events) 0x80 is added to the low byte.
// Listeners subscribe to low bytes.
namespace event_code {

constexpr std::uint32_t kBefore = 0x01;
constexpr std::uint32_t kLive = 0x80;

// The search algorithm.
constexpr std::uint32_t kAlgorithmInitialize = 0x1000;
constexpr std::uint32_t kAlgorithmFinalize = 0x1002;
constexpr std::uint32_t kAlgorithmDispatchOne = 0x1204;
constexpr std::uint32_t kAlgorithmOnMessage = 0x1206;
constexpr std::uint32_t kAlgorithmOnJobAssignDone = 0x1208;
constexpr std::uint32_t kAlgorithmOnJobDropped = 0x120A;
constexpr std::uint32_t kAlgorithmOnMessageDelayed = 0x121C;
// The algorithm's handling of a job message, inside its onMessage.
constexpr std::uint32_t kAlgorithmNewNode = 0x1226;
// The middleware's events.
constexpr std::uint32_t kMiddlewareAvailableWorker = 0x220C;
constexpr std::uint32_t kMiddlewareOnMessage = 0x220E;
constexpr std::uint32_t kMiddlewareJobAssignDone = 0x2210;
constexpr std::uint32_t kMiddlewareJobDropped = 0x2212;
constexpr std::uint32_t kMiddlewareOnMessageDelayed = 0x221E;
// The grid's job operations.
constexpr std::uint32_t kSubmitJob = 0x4114;
constexpr std::uint32_t kAbortJob = 0x4116;
constexpr std::uint32_t kSendJobinput = 0x4118;
constexpr std::uint32_t kSelectWorker = 0x411A;
// The agent itself.
constexpr std::uint32_t kAgentInitialize = 0x001C;
constexpr std::uint32_t kAgentFinalize = 0x001E;
constexpr std::uint32_t kAgentStateChange = 0x0020;
constexpr std::uint32_t kReplayStep = 0x0022;

constexpr std::uint8_t lowByte(std::uint32_t code)
{
    return static_cast<std::uint8_t>(code & 0xFF);
}

// The code as raised: live events carry 0x80 in the low byte.
constexpr std::uint32_t raised(std::uint32_t code, bool live)
{
    return live ? (code | kLive) : code;
}

} // namespace event_code

} // namespace job_level
