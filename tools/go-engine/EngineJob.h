#pragma once

#include "JobAnswer.h"
#include "JobArguments.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace go_engine {

// Answers a parsed job with the given random seed. Fails (false, `error`
// set) when a move of PATH breaks the rules.
bool answerJob(const JobArguments& job, std::uint64_t seed, JobAnswer& answer, std::string& error);

// The whole program: reads the arguments (without the program name), writes
// the answer line to `out` or a message to `err`. Returns the exit status:
// 0 answered, 2 the job could not be read or answered.
int runEngine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace go_engine
