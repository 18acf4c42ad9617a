#pragma once

#include <cstdint>

namespace tarn::common {

// Internal number of a command; never on the wire (the wire carries the name,
// see AbstractCommandFactory). The numbering indexes the factory tables, and
// kUnknown is never subject to duplicate detection. Any 32-bit value can be
// held; values outside the table name "UNKNOWN".
enum CommandType : std::int32_t {
    kNewConnect = 0,
    kExit = 1,
    kInitConnect = 2,
    kHeartBeat = 3,
    kUnknown = 4,
    kNewUser = 5,
    kAskInfo = 6,
    kWSelect = 7,
    kJSubmit = 8,
    kJAbort = 9,
    kJIn = 10,
    kInitUser = 11,
    kRejectUser = 12,
    kWLost = 13,
    kWInfo = 14,
    kWSelectAck = 15,
    kJNext = 16,
    kJSubmitAck = 17,
    kJAbortAck = 18,
    kJAssignDone = 19,
    kJDoing = 20,
    kJMsg = 21,
    kJFail = 22,
    kJDrop = 23,
    kJDone = 24,
};

} // namespace tarn::common
