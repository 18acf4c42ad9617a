/*
 * Tests the replay debug output, which writes messages by level through replayLog(level) and
 * replayTrace(depthChange, level) to the fixture's captured console. Each message gets a tag and
 * optionally a timestamp. A "\r\n" is written before the next message rather than after the
 * current one, so captured text ends without a line break. Levels switched off still move the
 * trace depth. An optional dump file copies the output; its name comes from the replay clock, and
 * it is opened only at the first write.
 */
#include "replay/ReplayDebugOutput.h"

#include "base/FileIo.h"
#include "replay/ReplayOutputFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace job_level;

namespace {

// Builds a time on one fixed day, with the millisecond defaulting to 0.
LocalTime at(int hour, int minute, int second, int millisecond = 0)
{
    return LocalTime {2024, 3, 7, hour, minute, second, millisecond};
}

using ReplayDebugOutputTest = ReplayOutputFixture;

TEST_F(ReplayDebugOutputTest, WritesNothingBeforeTheLevelTableIsBuilt)
{
    // After the level table is reset, even panic messages are dropped, and setLevelEnabled refuses
    // every level.
    replayOutput().resetLevelTable();
    replayLog(kLevelPanic) << "lost";
    EXPECT_FALSE(replayOutput().setLevelEnabled(kLevelError, true));
    replayLog(kLevelError) << "lost";
    EXPECT_EQ(console.text(), "");
}

TEST_F(ReplayDebugOutputTest, OnlyLevelsFromTwoUpCanBeSwitched)
{
    // Levels 0 and 1 cannot be switched, and neither can levels outside the table, such as 27 and
    // -1. Panic shows without being enabled, and an unknown level such as 99 shows nothing.
    EXPECT_FALSE(replayOutput().setLevelEnabled(kLevelPlain, false));
    EXPECT_FALSE(replayOutput().setLevelEnabled(kLevelPanic, false));
    EXPECT_FALSE(replayOutput().setLevelEnabled(27, true));
    EXPECT_FALSE(replayOutput().setLevelEnabled(-1, true));

    replayLog(kLevelError) << "off";
    ASSERT_TRUE(replayOutput().setLevelEnabled(kLevelError, true));
    replayLog(kLevelError) << "on";
    replayLog(kLevelPanic) << "always";
    replayLog(99) << "unknown level";
    EXPECT_EQ(console.text(), "[error] on\r\n[panic] always");
}

TEST_F(ReplayDebugOutputTest, EveryLevelHasItsTag)
{
    // Tags are eight characters wide: "[info]  " is padded, and the event tags fill the width with
    // no space. Level 0 has no tag.
    const std::pair<int, const char*> tags[] = {{0, ""}, {1, "[panic] "}, {2, "[error] "}, {3, "[info]  "},
        {4, "[debug] "}, {5, "[event] "}, {6, "[evsend]"}, {7, "[evrecv]"}, {8, "[evargs]"}, {9, "[evsend]"},
        {10, "[evrecv]"}, {11, "[evsend]"}, {18, "[evsend]"}, {19, "[evrecv]"}, {26, "[evrecv]"}};
    for (auto [level, tag] : tags) {
        console.clear();
        replayOutput().clearLineOpen();
        // For levels 0 and 1 this call is refused, yet they still print.
        replayOutput().setLevelEnabled(level, true);
        replayLog(level) << "x";
        EXPECT_EQ(console.text(), std::string(tag) + "x") << "level " << level;
    }
}

TEST_F(ReplayDebugOutputTest, MessagesStartTheirOwnLinesWithTimeAndTag)
{
    replayOutput().setLevelEnabled(kLevelInfo, true);
    replayLog(kLevelInfo) << "first " << 42;
    replayLog(kLevelInfo) << "second " << true;
    replayOutput().setTimestamps(true);
    // Once timestamps are on, each line starts with "YYYY-MM-DD HH:MM:SS.mmm ", with milliseconds
    // padded to three digits, so 42 prints as 042.
    setReplayClock([] { return at(14, 5, 9, 42); });
    replayLog(kLevelPanic) << "third";
    EXPECT_EQ(
        console.text(), "[info]  first 42\r\n[info]  second true\r\n2024-03-07 14:05:09.042 [panic] third");
}

TEST_F(ReplayDebugOutputTest, TraceIndentsArgumentsUnderTheirCall)
{
    replayOutput().setLevelEnabled(kLevelSubmitJob, true);
    replayOutput().setLevelEnabled(kLevelSubmitJob + 1, true);
    // A +1 prints at the current depth and then goes one level deeper. A -1 goes out one level
    // first and then prints. Each level indents by two spaces: "inner" prints at two spaces and
    // moves to depth 2, and its "return" prints back at two spaces.
    replayTrace(1, kLevelSubmitJob) << "submitJob";
    replayTrace(0, kLevelSubmitJob + 1) << "job id: " << 7;
    replayTrace(1, kLevelSubmitJob) << "inner";
    replayTrace(-1, kLevelSubmitJob) << "return";
    replayTrace(-1, kLevelSubmitJob) << "return " << 7;
    EXPECT_EQ(console.text(),
        "[evsend]submitJob\r\n"
        "[evsend]  job id: 7\r\n"
        "[evsend]  inner\r\n"
        "[evsend]  return\r\n"
        "[evsend]return 7");
}

TEST_F(ReplayDebugOutputTest, TraceKeepsItsDepthWhileTheLevelIsOff)
{
    // The hidden call still moves the depth to 1, so the plain-level "argument" is indented. The
    // hidden return moves it back to 0, so "back" has no indent.
    replayTrace(1, kLevelSubmitJob) << "hidden call";
    replayTrace(0, kLevelPlain) << "argument";
    replayTrace(-1, kLevelSubmitJob) << "return";
    replayTrace(0, kLevelPlain) << "back";
    EXPECT_EQ(console.text(), "  argument\r\nback");
}

TEST_F(ReplayDebugOutputTest, DumpFileIsNamedByTheTimeAndOpenedAtTheFirstWrite)
{
    TempFolder folder;
    replayOutput().setLogFolder(folder.path() / "log");
    replayOutput().setLevelEnabled(kLevelInfo, true);
    setReplayClock([] { return at(14, 5, 9, 7); });

    // Turning the dump on only fixes the name, jl-YYYYMMDD-HHMMSS.log in the log folder. The file
    // appears at the first write.
    replayOutput().setDump(true);
    std::filesystem::path dump = folder.path() / "log" / "jl-20240307-140509.log";
    EXPECT_EQ(replayOutput().dumpPath(), dump);
    EXPECT_FALSE(std::filesystem::exists(dump)) << "opened before anything was written";

    replayLog(kLevelPanic) << "one";
    replayLog(kLevelPanic) << "two";
    replayOutput().setDump(false);
    // The dump starts with a header line holding the full timestamp and a blank line. Each message
    // is followed by CRLF, and closing the dump adds a final blank line. The console also shows
    // info lines for the start and stop of the dump.
    EXPECT_EQ(readWholeFile(dump).value_or("<missing>"),
        "=== ReplayAgent Debug Output Dump 2024-03-07 14:05:09.007 ===\r\n"
        "\r\n[panic] one\r\n[panic] two\r\n\r\n");
    EXPECT_EQ(console.text(),
        "[info]  start logging to " + dump.string()
            + " ...\r\n[panic] one\r\n[panic] two\r\n[info]  stop logging to " + dump.string() + " ...");
}

TEST_F(ReplayDebugOutputTest, DumpThatCannotBeOpenedIsGivenUpQuietly)
{
    TempFolder folder;
    // A plain file sits where the log folder should be, so the dump cannot be created. Output goes
    // on to the console, and the dump turns itself off.
    writeFileAtomically(folder.path() / "log", "a file where the folder should be");
    replayOutput().setLogFolder(folder.path() / "log");
    replayOutput().setDump(true);
    replayLog(kLevelPanic) << "still shown";
    EXPECT_FALSE(replayOutput().dumpOn());
    EXPECT_EQ(console.text(), "[panic] still shown");
}

TEST_F(ReplayDebugOutputTest, DetachClosesTheDumpAndReleasesTheConsole)
{
    TempFolder folder;
    replayOutput().setLogFolder(folder.path());
    setReplayClock([] { return at(1, 2, 3); });
    replayOutput().setDump(true);
    replayLog(kLevelPanic) << "x";
    // Detach closes the dump, which ends the file with its closing blank line. The fake console
    // counts one detach and one reserve.
    replayOutput().detach();
    EXPECT_FALSE(replayOutput().dumpOn());
    EXPECT_EQ(console.detaches, 1);
    EXPECT_EQ(console.reserves, 1);
    std::string dumped = readWholeFile(folder.path() / "jl-20240307-010203.log").value_or("");
    EXPECT_TRUE(dumped.ends_with("[panic] x\r\n\r\n")) << dumped;
}

} // namespace
