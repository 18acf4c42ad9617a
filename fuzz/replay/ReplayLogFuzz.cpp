// Opens arbitrary bytes as a replay log: the file is opened, its
// environment read and checked against a current one, its settings text
// split, and every row read. Nothing may crash; every failure is an
// invalid-argument error with a text.
#include "replay/ReplayDatabase.h"
#include "replay/ReplayEnvironment.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("replay-log-fuzz-" + std::to_string(getpid()) + ".s3db");
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path.string() + suffix);
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    job_level::ReplayDatabase database;
    database.setPath(path);
    try {
        database.connect(job_level::ReplayMode::fromId(job_level::ReplayMode::kReplay), "Go");
        if (std::optional<job_level::ReplayEnvironment> logged = database.loadInfo()) {
            try {
                job_level::verifyEnvironment({"Go", "(;GM[1]SZ[7];B[DD])", "MODE:UCT BFS:[1]Go"}, *logged);
            } catch (const std::invalid_argument&) {
            }
            job_level::restoreSettings(logged->arguments);
        }
        for (int rows = 0; rows < 10000 && database.readNextRow(); ++rows)
            database.dispatchArgument(rows);
    } catch (const std::invalid_argument& error) {
        if (std::string(error.what()).empty())
            std::abort();
    }
    database.disconnect();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path.string() + suffix);
    return 0;
}
