/*
 * Runs one writeFileAtomically on a worker thread. finished_ marks that it is done, outcome_ holds
 * its result, and outcomeTaken_ makes sure that result is handed out only once.
 */
#include "base/BackgroundFileWriter.h"

#include "base/FileIo.h"

BackgroundFileWriter::~BackgroundFileWriter()
{
    wait();
}

bool BackgroundFileWriter::start(std::filesystem::path path, std::string content)
{
    if (busy())
        return false;
    // Joins the finished previous thread first, because assigning to a joinable std::thread ends
    // the program.
    wait();
    // Cleared before the thread starts, so busy() is true as soon as start returns.
    finished_.store(false, std::memory_order_release);
    outcomeTaken_ = false;
    thread_ = std::thread([this, path = std::move(path), content = std::move(content)] {
        Outcome outcome;
        outcome.path = path;
        outcome.written = writeFileAtomically(path, content, &outcome.error);
        outcome_ = std::move(outcome);
        finished_.store(true, std::memory_order_release);
    });
    return true;
}

void BackgroundFileWriter::wait()
{
    if (thread_.joinable())
        thread_.join();
}

std::optional<BackgroundFileWriter::Outcome> BackgroundFileWriter::takeOutcome()
{
    if (busy() || outcomeTaken_)
        return std::nullopt;
    // busy() can already be false while the thread is still joinable, so it is joined before
    // outcome_ is copied.
    wait();
    outcomeTaken_ = true;
    return outcome_;
}
