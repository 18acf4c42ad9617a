/*
 * Checks the grid log: the fixed layout that formatGridLogLine gives each line, the masking of
 * PASSWORD content by cleanLogMessage, and how the process-wide gridLog handles its file, its
 * level threshold, and a folder that cannot be opened. Tests that read the file use
 * GridLogCapture, which points the log at a temporary folder for the length of the test.
 */
#include "GridLogCapture.h"
#include "grid/ClientCommandFactory.h"
#include "grid/CommandBuilders.h"
#include "grid/CommandCodec.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace tarn::common;

namespace {

// Runs the test in UTC so that "%c" of a fixed time has a known text.
class GridLogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // tzset makes the C library read TZ again, so times are printed in UTC wherever the test
        // runs.
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

// Time 0, printed by "%c" in UTC, reads "Thu Jan  1 00:00:00 1970".
constexpr std::time_t kEpoch = 0;

} // namespace

TEST_F(GridLogTest, LineHasRightAlignedFieldsAndCrLf)
{
    struct LineCase {
        int level;
        std::string tag;
        std::string message;
        std::string expected;
    };
    // The layout is three spaces and the bracketed level, then the bracketed tag right-aligned to
    // 10 columns, then the message right-aligned to 30 columns, then the time and CR LF. For
    // example, "[read]" is 6 wide, so it gets 4 spaces. Longer fields are not cut short. Line
    // feeds, CRs and tabs are removed from the message, while spaces stay.
    const LineCase cases[] = {
        {0, "command", "InitUserData failed.",
            "   [0] [command]          InitUserData failed.Thu Jan  1 00:00:00 1970\r\n"},
        {4, "read", "", "   [4]    [read]                              Thu Jan  1 00:00:00 1970\r\n"},
        {12, "a-very-long-tag", std::string(35, 'm'),
            "   [12][a-very-long-tag]" + std::string(35, 'm') + "Thu Jan  1 00:00:00 1970\r\n"},
        {3, "write", "<ROOT>\n    <CMD>EXIT</CMD>\r\n\t</ROOT>\n",
            "   [3]   [write]<ROOT>    <CMD>EXIT</CMD></ROOT>Thu Jan  1 00:00:00 1970\r\n"},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(formatGridLogLine(c.level, c.tag, c.message, kEpoch), c.expected) << c.message;
}

TEST_F(GridLogTest, PasswordContentIsMaskedInEveryText)
{
    struct MaskCase {
        std::string message;
        std::string logged;
    };
    // The content of each PASSWORD element becomes eight asterisks whatever its length, escapes
    // and line breaks. An opening tag with no close masks to the end of the text. Text before a
    // closing tag with no opening is masked too, which covers a password cut between two chunks. A
    // self-closing element is left as it is.
    const MaskCase cases[] = {
        {"<PASSWORD>s3cret</PASSWORD>", "<PASSWORD>********</PASSWORD>"},
        {"<NAME>a</NAME><PASSWORD>x</PASSWORD><PASSWORD>y&lt;z</PASSWORD><DESC>d</DESC>",
            "<NAME>a</NAME><PASSWORD>********</PASSWORD><PASSWORD>********</PASSWORD><DESC>d</DESC>"},
        {"<PASSWORD>line\r\nbreak</PASSWORD>", "<PASSWORD>********</PASSWORD>"},
        // Documents read in chunks: the password may be cut anywhere.
        {"<NAME>a</NAME><PASSWORD>s3c", "<NAME>a</NAME><PASSWORD>********"},
        {"ret</PASSWORD><DESC>d</DESC>", "********</PASSWORD><DESC>d</DESC>"},
        {"<PASSWORD />", "<PASSWORD />"},
        {"no password here", "no password here"},
    };
    for (const MaskCase& c : cases)
        EXPECT_EQ(cleanLogMessage(c.message), c.logged) << c.message;

    GridLogCapture log;
    tarn::client::ClientCommandFactory factory;
    std::string wire
        = serializePacket(tarn::client::buildNewUser(factory, "alice", "s3cret", "lab"), factory);
    // The wire text really holds the password, so its absence from the file below comes from
    // masking.
    EXPECT_NE(wire.find("<PASSWORD>s3cret</PASSWORD>"), std::string::npos);
    gridLogWrite(4, "write", wire);
    std::string logged = log.text();
    EXPECT_EQ(logged.find("s3cret"), std::string::npos) << logged;
    EXPECT_NE(logged.find("<NAME>alice</NAME>"), std::string::npos) << logged;
}

TEST_F(GridLogTest, FileIsTruncatedAtStartAndLevelsAboveTheThresholdAreDropped)
{
    GridLogCapture log;
    // Old contents are written first, so the empty text afterwards shows that start truncates the
    // file.
    ASSERT_TRUE(writeFileAtomically(log.file(), "old contents\r\n"));
    ASSERT_TRUE(gridLog().start(log.folder()));
    EXPECT_EQ(gridLog().threshold(), 4);
    EXPECT_EQ(log.text(), "");

    // Lines at or below the threshold are kept. At the default of 4, level 4 is written and level
    // 5 is dropped. Once the threshold is 2, level 3 is dropped and level 2 is written.
    gridLogWrite(4, "read", "four");
    gridLogWrite(5, "read", "five");
    gridLog().setThreshold(2);
    gridLogWrite(3, "event", "three");
    gridLogWrite(2, "read", "two");
    // Every line is flushed as it is written, so the file shows it at once.
    std::string text = log.text();
    EXPECT_EQ(text.substr(0, 46), "   [4]    [read]" + std::string(26, ' ') + "four");
    EXPECT_NE(text.find("four"), std::string::npos);
    EXPECT_NE(text.find("two"), std::string::npos);
    EXPECT_EQ(text.find("five"), std::string::npos);
    EXPECT_EQ(text.find("three"), std::string::npos);
    // Exactly two lines were written. Each has the length of a level-4 "read" line because "two"
    // and "four" both pad to 30 columns and the time text has a fixed width.
    EXPECT_EQ(text.size(), 2 * formatGridLogLine(4, "read", "four", kEpoch).size());
}

TEST_F(GridLogTest, UnopenableFileFallsBackToTheNullDevice)
{
    GridLogCapture log;
    // start fails for a folder that does not exist, and the threshold stays at its default. Writes
    // then go to the null device, and the folder is not created.
    EXPECT_FALSE(gridLog().start(log.folder() / "missing" / "folder"));
    EXPECT_EQ(gridLog().threshold(), 4);
    gridLogWrite(0, "command", "goes nowhere");
    EXPECT_FALSE(std::filesystem::exists(log.folder() / "missing"));
}
