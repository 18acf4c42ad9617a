// Runs the real editor-cli: what every command prints and its exit code
// (0 done, 1 a file that could not be read or written completely, 2 usage).
#include "base/FileIo.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The exit code, or -1 if the program did not exit normally, and everything it printed to each
// stream.
struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

class CliProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One folder per process id, so test runs in other processes do not share files; anything
        // left by an earlier process with the same id is removed first.
        folder = fs::temp_directory_path() / ("editor-cli-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Four moves, the longest line three of them, two variations; the info and convert tests
        // below expect exactly this record, so changing it changes their expected text.
        write("game.sgf", "(;GM[1]SZ[9]C[start];B[cc];W[gg](;B[cg]C[ko here])(;B[gc]))");
        // The stray '#' makes the read stop part way, after three nodes.
        write("partial.sgf", "(;GM[1];B[cc];W[gg]#;B[dd])");
        write("empty.sgf", "");
        write("games.sgf", "(;GM[1]GN[one];B[cc]C[ko])\n(;GM[1]GN[two];B[dd];W[ee]C[ko])\n");
        // A MA value with a newline in it and an unknown XX property on three nodes, to check how
        // repeated and multi-line warnings are counted.
        write("warnings.sgf", "(;GM[1];B[cc]MA[q\nq]XX[1];W[dd]MA[q\nq]XX[2];B[ee]XX[3])");
        // A directory with a record's name, for the "is a folder" errors.
        fs::create_directory(folder / "folder.sgf");
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const std::string& name, const std::string& text)
    {
        ASSERT_TRUE(writeFileAtomically(folder / name, text));
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    // Arguments are file names below the test folder or plain words.
    Outcome run(const std::string& arguments)
    {
        // Runs through the shell from inside the folder, so relative names in arguments and any
        // files the program writes land there; both streams go to files that are read back
        // afterwards. EDITOR_CLI_PATH is a string literal joined to the others at compile time.
        const std::string command = "cd '" + folder.string() + "' && '" EDITOR_CLI_PATH "' " + arguments
            + " > stdout.txt 2> stderr.txt";
        const int status = std::system(command.c_str());
        // std::system returns a wait status here; a death by signal becomes -1 so it matches no
        // expected code.
        Outcome result {WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, {}};
        // A stream file that could not be read counts as empty output.
        result.out = readWholeFile(folder / "stdout.txt").value_or("");
        result.err = readWholeFile(folder / "stderr.txt").value_or("");
        return result;
    }

    fs::path folder;
};

} // namespace

TEST_F(CliProgramTest, UsageErrorsExitWithTwo)
{
    // Each set has a missing operand, an unknown command or a stray option.
    for (const char* arguments : {"", "nonsense", "info", "convert game.sgf", "key", "key a.sgf b.sgf",
             "find game.sgf", "count", "split", "split --limit 5", "run game.sgf", "replay", "--verbose"}) {
        Outcome r = run(arguments);
        EXPECT_EQ(r.exitCode, 2) << arguments;
        EXPECT_NE(r.err.find("usage"), std::string::npos) << arguments;
    }
}

TEST_F(CliProgramTest, InfoReportsEveryGameAndOnlyTheErrorOfAFileItCannotRead)
{
    Outcome good = run("info game.sgf");
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_EQ(good.out,
        "game.sgf\n  nodes: 7\n  moves: 4\n  variations: 2\n  deepest line: 3 moves\n  code page: UTF-8\n"
        "  warnings:\n    Property 'SZ' not supported.\n");

    Outcome collection = run("info games.sgf");
    EXPECT_EQ(collection.exitCode, 0);
    EXPECT_EQ(collection.out,
        "games.sgf\n  games: 2\n"
        "  game 1:\n    nodes: 2\n    moves: 1\n    variations: 1\n    deepest line: 1 moves\n    code page: "
        "UTF-8\n"
        "    warnings:\n      Property 'GN' not supported.\n"
        "  game 2:\n    nodes: 3\n    moves: 2\n    variations: 1\n    deepest line: 2 moves\n    code page: "
        "UTF-8\n"
        "    warnings:\n      Property 'GN' not supported.\n");

    // Each line of the warnings once, with its count; a warning of two
    // lines counts for both.
    Outcome repeated = run("info warnings.sgf");
    EXPECT_EQ(repeated.exitCode, 0);
    // The value q, newline, q splits into two warning lines, each met on two nodes; XX is unknown
    // on three.
    EXPECT_EQ(repeated.out,
        "warnings.sgf\n  nodes: 4\n  moves: 3\n  variations: 1\n  deepest line: 3 moves\n  code page: UTF-8\n"
        "  warnings:\n    Property 'MA' value 'q (2 times)\n"
        "    q' is not a point; it is kept as it stands. (2 times)\n"
        "    Property 'XX' not supported. (3 times)\n");

    // Each unreadable file: exit 1, nothing on stdout and exactly one line of error.
    for (const auto& [name, error] : {std::pair {"folder.sgf", "folder.sgf is a folder, not a file\n"},
             std::pair {"missing.sgf", "cannot open missing.sgf: No such file or directory\n"},
             std::pair {"empty.sgf", "empty.sgf: not a readable game record: no game found\n"}}) {
        Outcome r = run(std::string("info ") + name);
        EXPECT_EQ(r.exitCode, 1) << name;
        EXPECT_EQ(r.out, "") << name;
        EXPECT_EQ(r.err, error) << name;
    }

    // A partial read is shown with its warnings, and fails.
    Outcome partial = run("info partial.sgf game.sgf");
    // The good file after it is still reported; the exit code follows the partial one.
    EXPECT_EQ(partial.exitCode, 1);
    EXPECT_NE(partial.out.find("partial.sgf\n  nodes: 3\n"), std::string::npos);
    EXPECT_NE(partial.out.find("game.sgf\n  nodes: 7\n"), std::string::npos);
    EXPECT_EQ(partial.err, "partial.sgf: the record was read only in part\n");
}

TEST_F(CliProgramTest, ConvertWritesStandardFilesAndNothingItCouldNotReadWhole)
{
    Outcome good = run("convert game.sgf out.sgf");
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_EQ(good.out, "out.sgf\n");
    // The written root has its properties in name order with CA[UTF-8] added; the moves and
    // variations are unchanged.
    EXPECT_EQ(readWholeFile(folder / "out.sgf"),
        "(;C[start]CA[UTF-8]GM[1]SZ[9];B[cc];W[gg](;B[cg]C[ko here])(;B[gc]))");

    Outcome collection = run("convert games.sgf all.sgf");
    EXPECT_EQ(collection.exitCode, 0);
    EXPECT_EQ(readWholeFile(folder / "all.sgf"),
        "(;CA[UTF-8]GM[1]GN[one];B[cc]C[ko])\n(;CA[UTF-8]GM[1]GN[two];B[dd];W[ee]C[ko])\n");

    // None of these may leave out2.sgf behind, not even the partial read.
    for (const char* arguments : {"convert partial.sgf out2.sgf", "convert folder.sgf out2.sgf",
             "convert missing.sgf out2.sgf", "convert empty.sgf out2.sgf"}) {
        EXPECT_EQ(run(arguments).exitCode, 1) << arguments;
        EXPECT_FALSE(fs::exists(folder / "out2.sgf")) << arguments;
    }
    Outcome unwritable = run("convert game.sgf no-such-folder/out.sgf");
    EXPECT_EQ(unwritable.exitCode, 1);
    // The error must name the directory that does not exist.
    EXPECT_NE(unwritable.err.find("no-such-folder"), std::string::npos);
}

TEST_F(CliProgramTest, SplitKeyFindCountAndReplay)
{
    Outcome split = run("split game.sgf --limit 1");
    EXPECT_EQ(split.exitCode, 0);
    // The parts go into a folder named after the record without its extension.
    EXPECT_EQ(split.out, "game/TopTree.sgf\ngame/Node_1.sgf\ngame/Node_2.sgf\n");
    EXPECT_EQ(run("split folder.sgf").exitCode, 1);
    EXPECT_EQ(run("split games.sgf").exitCode, 1);
    EXPECT_EQ(run("split missing.sgf").exitCode, 1);

    Outcome key = run("key game.sgf");
    EXPECT_EQ(key.exitCode, 0);
    // The first nine characters are the key line of the root.
    EXPECT_EQ(key.out.substr(0, 9), "0 root 0\n");
    EXPECT_EQ(run("key partial.sgf").exitCode, 1);
    EXPECT_EQ(run("key missing.sgf").exitCode, 1);
    Outcome firstGame = run("key games.sgf");
    EXPECT_EQ(firstGame.exitCode, 0);
    // For a collection only the first game is keyed, with a note on stderr and exit 0.
    EXPECT_EQ(firstGame.err, "games.sgf holds 2 games; these are the keys of the first\n");

    Outcome find = run("find games.sgf ko");
    EXPECT_EQ(find.exitCode, 0);
    // Each game with a node whose text contains ko, with the move path to that node, then the
    // total.
    EXPECT_EQ(find.out, "game 1 1:B[cc]\ngame 2 1:B[dd] 2:W[ee]\nmatches: 2\n");
    EXPECT_EQ(run("find partial.sgf ko").exitCode, 1);
    EXPECT_EQ(run("find missing.sgf ko").exitCode, 1);
    // A pattern the command cannot use ends with 1, not with a usage error.
    EXPECT_EQ(run("find game.sgf :xv").exitCode, 1);

    Outcome count = run("count game.sgf ko");
    EXPECT_EQ(count.exitCode, 0);
    // Only one node of game.sgf has ko in its comment.
    EXPECT_EQ(count.out, "1\n");
    EXPECT_EQ(run("count folder.sgf ko").exitCode, 1);

    // A folder is no replay log, and a record is never written over itself.
    EXPECT_EQ(run("replay game.sgf").exitCode, 2);
    for (const char* arguments : {"replay folder.sgf", "replay missing.s3db"}) {
        Outcome replay = run(arguments);
        EXPECT_EQ(replay.exitCode, 1) << arguments;
        EXPECT_FALSE(replay.err.empty()) << arguments;
    }
    // After every command above, the input record is still exactly what SetUp wrote.
    EXPECT_EQ(
        readWholeFile(folder / "game.sgf"), "(;GM[1]SZ[9]C[start];B[cc];W[gg](;B[cg]C[ko here])(;B[gc]))");
}
