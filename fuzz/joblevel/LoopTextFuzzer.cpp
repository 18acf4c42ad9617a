// Reads arbitrary bytes as the texts of the loop and graph-history columns
// (loop lists, piece-count lists, graph-history records): reading never
// fails, and what is read writes back to text that reads the same.
#include "joblevel/LoopRecords.h"
#include "joblevel/PieceCounts.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t half = text.find('|');
    const std::string_view first = text.substr(0, half);
    const std::string_view second
        = half == std::string_view::npos ? std::string_view() : text.substr(half + 1);

    const auto keys = job_level::parseLoopList(first);
    if (job_level::parseLoopList(job_level::writeLoopList(keys)) != keys)
        std::abort();
    const auto records = job_level::readPieceCounts(first);
    if (job_level::readPieceCounts(job_level::writePieceCounts(records)) != records)
        std::abort();
    job_level::mergePieceCounts(first, second);
    job_level::dspcHolds(first, second);
    job_level::spcBeginHolds(first, second);
    job_level::pieceCountSet(first);
    for (const auto& record : job_level::parseGraphHistoryRecords(text))
        job_level::isEngineJobArgument(record.argument);
    return 0;
}
