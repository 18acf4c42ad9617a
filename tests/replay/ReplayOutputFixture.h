#pragma once

#include "replay/RecordingOutput.h"
#include "replay/ReplayClock.h"
#include "replay/ReplayDebugOutput.h"

#include <gtest/gtest.h>

// The replay channel with its level table built and a recording console;
// everything is put back afterwards, so tests see a fresh channel.
class ReplayOutputFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        job_level::replayOutput().setConsole(&console);
        job_level::replayOutput().buildLevelTable();
    }
    void TearDown() override
    {
        job_level::ReplayDebugOutput& output = job_level::replayOutput();
        output.setDump(false);
        output.setConsole(nullptr);
        output.resetLevelTable();
        output.setTimestamps(false);
        output.clearLineOpen();
        output.setLogFolder("log");
        job_level::setReplayClock({});
    }

    RecordingOutput console;
};
