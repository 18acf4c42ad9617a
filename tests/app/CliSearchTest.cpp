/*
 * Tests the find and count commands against one SGF record that SetUp writes into a temporary
 * folder. Each test goes through run, which clears both streams, replaces the placeholder argument
 * "FILE" with the record's path, and passes the arguments to the command function. The assertions
 * then compare the exit code with the text captured on the output and error streams. Find prints
 * the move path of each matching node and then a total. Count prints only the number.
 */
#include "app/cli/CliCommands.h"
#include "base/FileIo.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class CliSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(writeFileAtomically(file,
            "(;GM[1]SZ[9]C[Ko at root];B[cc]C[Fight here]XV[7];W[gg]"
            "(;B[gc]C[Ko fight]XV[4];W[gd]XV[5])(;B[cg]XV[4];MA[aa]C[ko mark];W[]C[pass ko]))"));
    }
    // Both streams are emptied first, so each call's output and error text is checked on its own
    // rather than added to the previous call's text.
    int run(CliCommand command, std::vector<std::string> args)
    {
        out.str("");
        err.str("");
        for (std::string& arg : args)
            if (arg == "FILE")
                arg = file.string();
        return command(args, out, err);
    }
    TempFolder folder;
    // This depends on member order: folder is declared first, so it is built before file reads its
    // path.
    fs::path file = folder.path() / "search.sgf";
    std::ostringstream out;
    std::ostringstream err;
};

} // namespace

TEST_F(CliSearchTest, FindPrintsThePathOfEveryMatch)
{
    EXPECT_EQ(run(runFindCommand, {"FILE", "ko"}), 0);
    EXPECT_EQ(out.str(),
        "(root)\n"
        "1:B[cc] 2:W[gg] 3:B[gc]\n"
        "1:B[cc] 2:W[gg] 3:B[cg] 3:-\n"
        "1:B[cc] 2:W[gg] 3:B[cg] 3:- 4:W[]\n"
        "matches: 4\n");
    // An expression after ":" is tested per node: XV[7] at B[cc] and XV[5] at W[gd] pass ">= 5",
    // while the two XV[4] nodes fail.
    EXPECT_EQ(run(runFindCommand, {"FILE", ":XV[0] >= 5"}), 0);
    EXPECT_EQ(out.str(), "1:B[cc]\n1:B[cc] 2:W[gg] 3:B[gc] 4:W[gd]\nmatches: 2\n");
}

TEST_F(CliSearchTest, CountModesAndErrors)
{
    // With no flag the two words match no node, and --and finds the single node holding both
    // words. With --or, "fight pass" is found in "Fight here", "Ko fight" and "pass ko", giving 3.
    const std::pair<std::vector<std::string>, std::string> counts[] = {
        {{"FILE", "fight ko"}, "0\n"},
        {{"--and", "FILE", "fight ko"}, "1\n"},
        {{"--or", "FILE", "fight pass"}, "3\n"},
        {{"FILE", ":XV[0] == 4"}, "2\n"},
    };
    for (const auto& [args, printed] : counts) {
        EXPECT_EQ(run(runCountCommand, args), 0) << args.back();
        EXPECT_EQ(out.str(), printed) << args.back();
    }
    EXPECT_EQ(run(runCountCommand, {"FILE", ":XV.it(4)"}), 1);
    EXPECT_EQ(err.str(), "Iterator Function Can't use count node!\n");
    EXPECT_EQ(run(runCountCommand, {"FILE", ":xv"}), 1);
    EXPECT_EQ(err.str(), file.string() + ": Tag Format: TAGNAME; TAGNAME should be all uppercase letters.\n");
    // XV[0] - 4 is zero at the two XV[4] nodes, so they count as failures and are reported on err.
    // The count still exits 0 and prints the 2 nodes where the quotient is positive.
    EXPECT_EQ(run(runCountCommand, {"FILE", ":XV[0] / (XV[0] - 4) > 0"}), 0);
    EXPECT_EQ(out.str(), "2\n");
    EXPECT_NE(err.str().find("division by zero at 2 nodes"), std::string::npos);
    // With the search text missing, the exit code is 2. An unreadable file exits with 1 and prints
    // nothing on out.
    EXPECT_EQ(run(runFindCommand, {"FILE"}), 2);
    EXPECT_EQ(run(runFindCommand, {(file.parent_path() / "missing.sgf").string(), "ko"}), 1);
    EXPECT_EQ(out.str(), "");
}
