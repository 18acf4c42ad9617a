#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class BaseNode;

namespace job_level::framework {

// The "BFS" tag that every node taking part in a job-level run carries: 16
// values, created with the defaults "N", "N", "N", "Y", "0", "0", "0", "0",
// "0", "0", "0", "", "", "0", "", "N". Numbers in it come from files and
// are parsed before use; a value that is not a number of its kind reads as
// nothing.
struct BfsTag {
    static constexpr const char* kId = "BFS";
    static constexpr std::size_t kValueCount = 16;
    // The values this program reads.
    enum Value : std::size_t {
        kKey = 4, // the position key, unsigned decimal
        kSymmetry = 5, // the symmetry index that came with the key, 0..7
        kBaseKey = 7, // the key as first met (differs for loop copies)
        kMoveCount = 9, // the stored MoveCount of the edge into a loaded node
        kPremisePieceCounts = 11,
        kPieceCounts = 12,
        kOpenLocalJobs = 13, // local-search jobs still open for the node
        kResendArgument = 14, // a job argument to send again; never taken from a file
        kTwin = 15, // "Y" or "N"
    };

    std::array<std::string, kValueCount> values {
        "N", "N", "N", "Y", "0", "0", "0", "0", "0", "0", "0", "", "", "0", "", "N"};

    // The node's tag; nothing when it has none. Missing values keep their
    // defaults, values beyond the sixteenth are dropped.
    static std::optional<BfsTag> read(const BaseNode* node);
    // Replaces the node's tag with these values.
    void write(BaseNode* node) const;

    std::optional<std::uint64_t> key() const { return unsignedValue(kKey); }
    std::optional<std::uint64_t> baseKey() const { return unsignedValue(kBaseKey); }
    // 0..7, nothing otherwise.
    std::optional<int> symmetry() const;
    std::optional<std::int64_t> number(Value value) const;
    std::optional<std::uint64_t> unsignedValue(Value value) const;
    void setNumber(Value value, std::int64_t number);
    void setUnsigned(Value value, std::uint64_t number);
};

} // namespace job_level::framework
