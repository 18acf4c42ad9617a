/*
 * Tests AccountStore, which keeps one "name:hash" line per account in a text file. setPassword
 * writes the file, load reads it back, and verify checks a password against the stored hash. Each
 * test gets its own temporary folder, named by process id and test name and removed by the
 * fixture's destructor. The load helper expects success and moves the store out of the returned
 * optional.
 */
#include "jl-broker/AccountStore.h"

#include "base/FileIo.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using broker::AccountStore;

namespace {

class AccountStoreTest : public ::testing::Test {
protected:
    ~AccountStoreTest() override { std::filesystem::remove_all(folder); }

    AccountStore load()
    {
        std::string error;
        auto store = AccountStore::load(file, error);
        EXPECT_TRUE(store) << error;
        return std::move(*store);
    }

    // folder must be declared before file: members start in declaration order, and file's
    // initializer creates the folder through the comma operator.
    std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("accounts-" + std::to_string(::getpid()) + "-"
            + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::path file = (std::filesystem::create_directories(folder), folder / "accounts");
};

TEST_F(AccountStoreTest, StoresSaltedHashesOnlyAndVerifiesAfterReading)
{
    AccountStore store = load();
    std::string error;
    ASSERT_TRUE(store.setPassword("alice", "correct horse", error)) << error;
    ASSERT_TRUE(store.setPassword("bob", "correct horse", error)) << error;
    std::string text = readWholeFile(file).value_or("");
    EXPECT_EQ(text.find("correct horse"), std::string::npos);
    EXPECT_EQ(text.rfind("alice:$argon2id$", 0), 0u);
    // The same password gives two different hashes: each has its own salt.
    std::string aliceHash = text.substr(6, text.find('\n') - 6);
    EXPECT_EQ(text.find(aliceHash, text.find('\n')), std::string::npos);
    struct stat info { };
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Only the owner may read or write the file.
    EXPECT_EQ(info.st_mode & 0777, 0600);

    AccountStore reread = load();
    EXPECT_TRUE(reread.verify("alice", "correct horse"));
    // A trailing space, an unknown user and an empty password each fail verification.
    EXPECT_FALSE(reread.verify("alice", "correct horse "));
    EXPECT_FALSE(reread.verify("carol", "correct horse"));
    EXPECT_FALSE(reread.verify("alice", ""));
}

TEST_F(AccountStoreTest, SettingAPasswordAgainReplacesIt)
{
    AccountStore store = load();
    std::string error;
    ASSERT_TRUE(store.setPassword("alice", "first", error));
    ASSERT_TRUE(store.setPassword("alice", "second", error));
    AccountStore reread = load();
    // Setting a password again replaces the line rather than adding a second one.
    EXPECT_EQ(reread.size(), 1u);
    EXPECT_FALSE(reread.verify("alice", "first"));
    EXPECT_TRUE(reread.verify("alice", "second"));
}

TEST_F(AccountStoreTest, RefusesBadNamesEmptyPasswordsAndMalformedFiles)
{
    AccountStore store = load();
    std::string error;
    // Rejected names: empty, a space, the ':' field separator, a path, a non-ASCII letter and a
    // newline. The last check shows letters, digits, '_', '.' and '-' are accepted.
    for (const char* name : {"", "a b", "x:y", "../etc", "\xc3\xa9", "n\n"})
        EXPECT_FALSE(store.setPassword(name, "pw", error)) << name;
    EXPECT_FALSE(store.setPassword("alice", "", error));
    // No rejected call may create the file.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(AccountStore::validName("user_1.name-2"));

    ASSERT_TRUE(writeFileAtomically(file, "alice plain-password\n"));
    EXPECT_FALSE(AccountStore::load(file, error));
    EXPECT_NE(error.find(":1: not an account line"), std::string::npos);
}

} // namespace
