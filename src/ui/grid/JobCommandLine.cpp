/*
 * Parses a typed job line into a JobDescription or an error text, and names the numeric job states
 * for display.
 */
#include "ui/grid/JobCommandLine.h"

#include <charconv>

std::variant<tarn::client::JobDescription, std::string> parseJobCommandLine(const std::string& line)
{
    std::string fields[3];
    std::size_t position = 0;
    int count = 0;
    for (; count < 3; ++count) {
        position = line.find_first_not_of(' ', position);
        if (position == std::string::npos)
            break;
        // A field runs to the next blank, or to the end of the line when find returns npos.
        const std::size_t end = std::min(line.find(' ', position), line.size());
        fields[count] = line.substr(position, end - position);
        position = end;
    }
    if (count < 3)
        return "wrong format: [" + line + "]";
    tarn::client::JobDescription job;
    const std::string& priority = fields[2];
    auto [end, error] = std::from_chars(priority.data(), priority.data() + priority.size(), job.priority);
    // The priority must be a whole positive number, so "3x", "0" and "-2" are all rejected.
    if (error != std::errc() || end != priority.data() + priority.size() || job.priority <= 0)
        return std::string("priority error!");
    job.appName = fields[0];
    job.appVersion = fields[1];
    // The argument starts at the first non-blank after the priority: "calc 1.0 3  a b" gives "a
    // b".
    const std::size_t argument = line.find_first_not_of(' ', position);
    job.argument = argument == std::string::npos ? std::string() : line.substr(argument);
    job.cores = 1;
    job.abortable = false;
    return job;
}

const char* jobCommandStateText(std::int32_t state)
{
    static const char* const texts[] = {"Waiting...", "Submit Done", "Assign Done", "Job Doing", "Job Finish",
        "Job Fail", "Job Drop", "Job Abort"};
    return state >= 0 && state <= 7 ? texts[state] : "unknown";
}
