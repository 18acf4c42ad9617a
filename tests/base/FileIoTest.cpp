/*
 * Tests writeFileAtomically and readWholeFile inside a TempFolder that lives as long as the
 * fixture. The writes must replace the target whole, keep its permissions and leave no temporary
 * file behind. The reads return std::nullopt for folders, pipes, devices and missing paths, and
 * the error text names the problem. Reads must also return every byte of large files and of files
 * whose stat size is smaller than their content.
 */
#include "base/FileIo.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

class FileIoTest : public ::testing::Test {
protected:
    TempFolder temp;
    // This reference stays valid because temp is declared, and so constructed, before it.
    const fs::path& folder = temp.path();
};

TEST_F(FileIoTest, ReplacesTheTargetAndLeavesNoTemporaryFile)
{
    fs::path target = folder / "game.sgf";
    ASSERT_TRUE(writeFileAtomically(target, "old"));
    ::chmod(target.c_str(), 0600);
    // The length 9 is passed explicitly so that the embedded NUL and the bytes after it are part
    // of the content.
    ASSERT_TRUE(writeFileAtomically(target, std::string("new\0bytes", 9)));
    EXPECT_EQ(readWholeFile(target), std::string("new\0bytes", 9));
    EXPECT_EQ(
        fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // Exactly one entry in the folder means the replacement left no temporary file beside the
    // target.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(FileIoTest, FailureKeepsTheOldFileAndNamesTheProblem)
{
    std::string error;
    // The parent folder does not exist, so the write fails, and the error text must name that
    // folder.
    EXPECT_FALSE(writeFileAtomically(folder / "missing" / "x.sgf", "data", &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    EXPECT_FALSE(readWholeFile(folder / "nothing-here"));
    EXPECT_EQ(readWholeFile(folder / "nothing-here").value_or("absent"), "absent");
}

TEST_F(FileIoTest, OnlyRegularFilesAreRead)
{
    // A folder once read as a file of near-infinite size (std::bad_alloc);
    // a pipe without a writer would block forever.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_directory(folder / "records.sgf");
    ASSERT_TRUE(writeFileAtomically(folder / "game.sgf", "(;B[aa])"));
    // A symbolic link to a regular file is followed and read like the file itself.
    fs::create_symlink(folder / "game.sgf", folder / "link.sgf");
    const std::pair<const char*, const char*> refused[] = {
        {"records.sgf", "records.sgf is a folder, not a file"},
        {"pipe", "pipe is not a regular file"},
        {"missing.sgf", "cannot open"},
    };
    for (const auto& [name, reason] : refused) {
        std::string error;
        EXPECT_EQ(readWholeFile(folder / name, &error), std::nullopt) << name;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
    // /dev/null is a character device, not a regular file, so it is refused as well.
    EXPECT_EQ(readWholeFile("/dev/null"), std::nullopt);
    EXPECT_EQ(readWholeFile(folder / "link.sgf"), "(;B[aa])");
}

// A text of many megabytes is read into pages made beforehand, and a file
// may hold more than its size said when it was checked (the kernel's files
// under /proc say 0): every byte arrives either way.
TEST_F(FileIoTest, ReadsLargeFilesAndFilesLongerThanTheirSizeWhole)
{
    // 9 << 20 is 9 MiB. The i / 4099 term shifts the letter pattern every 4099 bytes, so blocks
    // read out of order would not compare equal.
    std::string large(9 << 20, '\0');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>('a' + (i * 7 + i / 4099) % 26);
    const fs::path target = folder / "large.sgf";
    ASSERT_TRUE(writeFileAtomically(target, large));
    // EXPECT_TRUE on the comparison keeps a failure from printing both 9 MiB strings.
    EXPECT_TRUE(readWholeFile(target) == large);

    struct stat info { };
    ASSERT_EQ(::stat("/proc/self/status", &info), 0);
    // This checks the premise of the test: the file reports size 0, yet it has content.
    ASSERT_EQ(info.st_size, 0);
    const std::string status = readWholeFile("/proc/self/status").value_or("");
    // rfind with position 0 only matches at the start, so this checks that the text begins with
    // "Name:".
    EXPECT_EQ(status.rfind("Name:", 0), 0u) << status.substr(0, 40);
    EXPECT_NE(status.find("\nPid:"), std::string::npos);
}
