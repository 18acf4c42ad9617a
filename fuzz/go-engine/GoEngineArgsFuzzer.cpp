// Feeds the engine's command line: the input's lines are the arguments. A
// job that reads is also answered, on a small tree, and the answer checked
// against the job.
#include "EngineJob.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(data[i]);
    }

    go_engine::JobArguments job;
    std::string error;
    if (!go_engine::parseJobArguments(arguments, job, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    job.nodeLimit = std::min(job.nodeLimit, 64);
    go_engine::JobAnswer answer;
    if (!go_engine::answerJob(job, 1, answer, error))
        return 0;
    go_engine::Bitboard move = go_engine::pointBit(answer.point);
    go_engine::Bitboard open = answer.legalHere & ~job.ignored;
    bool moveAllowed = open ? (open & move) != 0 : answer.point == go_engine::kPassPoint && answer.last;
    std::string line = go_engine::formatAnswer(answer);
    if (!moveAllowed || answer.colour != job.toMove() || (line[0] != 'B' && line[0] != 'W'))
        std::abort();
    return 0;
}
