#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

// Writes a file as writeFileAtomically does, on a thread of its own, so that
// the window's thread does not wait for the disk (writing a large record
// and flushing it can take seconds on a busy machine). One write at a time.
class BackgroundFileWriter {
public:
    struct Outcome {
        std::filesystem::path path;
        bool written = false;
        std::string error;
    };

    BackgroundFileWriter() = default;
    // Waits for the write in progress.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // A write was started and has not finished.
    bool busy() const { return !finished_.load(std::memory_order_acquire); }
    // Starts writing content to path; false, and nothing started, while busy.
    bool start(std::filesystem::path path, std::string content);
    // Waits for the write in progress, if any.
    void wait();
    // The outcome of the last write once it has finished, given once.
    std::optional<Outcome> takeOutcome();

private:
    std::thread thread_;
    std::atomic<bool> finished_ {true};
    // Written by the thread before it sets finished_.
    Outcome outcome_;
    bool outcomeTaken_ = true;
};
