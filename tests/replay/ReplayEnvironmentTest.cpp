/*
 * Tests how a replay environment is gathered, compared and applied. gatherEnvironment takes the
 * game type, the serialized SGF and a settings string from a record node. verifyEnvironment
 * compares a current environment with a logged one: some SGF differences only produce a warning,
 * while others throw. restoreSettings parses a "KEY:value" string, hands each provider its encoded
 * settings, and logs what it refuses. The last test covers ReplayMode lookup by id and by text.
 */
#include "replay/ReplayEnvironment.h"

#include "config/BfsIni.h"
#include "config/Connect6MctsIni.h"
#include "config/Connect6PnsIni.h"
#include "config/GoMctsIni.h"
#include "record/BaseSerializer.h"
#include "replay/ReplayAgentFixture.h"
#include "replay/ReplayMode.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace job_level;

namespace {

using ReplayEnvironmentTest = ReplayAgentFixture;

// Returns the invalid_argument message, or "" when verification passes. Other exception types are
// not caught here.
std::string verifyFailure(const ReplayEnvironment& current, const ReplayEnvironment& logged)
{
    try {
        verifyEnvironment(current, logged);
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "";
}

TEST_F(ReplayEnvironmentTest, GathersGameTypeRecordAndSettings)
{
    openRecord("(;GM[1]SZ[7]JLALG[UCT]JLDBNAME[jl];B[dd];W[cc])");
    bfsIni().selectParameterSet("Go");
    // JLALG[UCT] becomes MODE:UCT. The settings string puts MODE and ROOT first, then each
    // provider's encoded settings as NAME:value, joined by spaces in the order BFS, C6MCTS, C6PNS,
    // GOMCTS.
    ReplayEnvironment environment = gatherEnvironment(*document.root()->down->down);
    EXPECT_EQ(environment.gameType, "Go");
    EXPECT_EQ(environment.sgfData, writeSgf(document.root(), serializer));
    EXPECT_EQ(environment.arguments,
        "MODE:UCT ROOT:0.0 BFS:" + bfsIni().encodeConfig() + " C6MCTS:" + connect6MctsIni().encodeConfig()
            + " C6PNS:" + connect6PnsIni().encodeConfig() + " GOMCTS:" + goMctsIni().encodeConfig());
}

TEST_F(ReplayEnvironmentTest, ARecordWithoutAlgorithmCannotBeLogged)
{
    openRecord("(;GM[1]SZ[7];B[dd])");
    try {
        // Without a JLALG property the mode cannot be chosen, so gathering throws.
        gatherEnvironment(*document.root()->down);
        ADD_FAILURE() << "gathered";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "JLALG not found! UCT or PNS?");
    }
}

TEST_F(ReplayEnvironmentTest, NodeHeads)
{
    // The head is the first property with an identifier and a closed bracket value. A value with
    // no identifier, an identifier with no value, an unclosed bracket, empty text or "(" all give
    // "".
    const std::pair<const char*, const char*> cases[] = {{"B[dd]C[x]", "B[dd]"}, {"GM[1]SZ[7]", "GM[1]"},
        {"[x]", ""}, {"B", ""}, {"B[dd", ""}, {"", ""}, {"(", ""}};
    for (auto [node, head] : cases)
        EXPECT_EQ(sgfNodeHead(node), head) << node;
}

TEST_F(ReplayEnvironmentTest, VerificationSeparatesHarmlessFromFatalDifferences)
{
    const ReplayEnvironment logged {"Go", "(;GM[1]SZ[7];B[DD]C[first];W[CC])", "MODE:UCT ROOT:0 BFS:[1]Go,1"};
    struct Case {
        ReplayEnvironment current;
        const char* failure;
        const char* line;
    };
    // Changing a comment or adding one at the end only warns. An extra or changed move, another
    // game type, PNS for UCT, or another BFS value all throw. MCTS stands in for UCT, and leaving
    // out ROOT and BFS while adding GOMCTS passes. ROOT:0.0 is not taken as equal to ROOT:0.
    const Case cases[] = {
        {logged, "", ""},
        {{"Go", "(;GM[1]SZ[7];B[DD]C[changed];W[CC])", logged.arguments}, "",
            "warning: sgf mismatch (nonfatal?)"},
        {{"Go", "(;GM[1]SZ[7];B[DD]C[first];W[CC]C[x])", logged.arguments}, "",
            "warning: sgfs are not equal (ignorable extra data?)"},
        {{"Go", "(;GM[1]SZ[7];B[DD]C[first];W[CC];B[EE])", logged.arguments},
            "verifyLogInfo: environment mismatch", "SGF mismatch!"},
        {{"Go", "(;GM[1]SZ[7];B[DD]C[first];W[CD])", logged.arguments}, "verifyLogInfo: environment mismatch",
            "SGF mismatch!"},
        {{"Base", logged.sgfData, logged.arguments}, "verifyLogInfo: environment mismatch",
            "GameType mismatch!"},
        {{"Go", logged.sgfData, "MODE:MCTS ROOT:0 BFS:[1]Go,1"}, "", ""},
        {{"Go", logged.sgfData, "MODE:PNS ROOT:0 BFS:[1]Go,1"}, "verifyLogInfo: environment mismatch",
            "Arguments mismatch!"},
        {{"Go", logged.sgfData, "MODE:UCT ROOT:0 BFS:[1]Go,2"}, "verifyLogInfo: environment mismatch",
            "Arguments mismatch!"},
        {{"Go", logged.sgfData, "MODE:UCT GOMCTS:[1]0.3"}, "", ""},
        {{"Go", logged.sgfData, "MODE:UCT ROOT:0.0 BFS:[1]Go,1"}, "verifyLogInfo: environment mismatch",
            "Arguments mismatch!"},
    };
    for (const Case& c : cases) {
        console.clear();
        replayOutput().clearLineOpen();
        EXPECT_EQ(verifyFailure(c.current, logged), c.failure)
            << c.current.sgfData << " " << c.current.arguments;
        // An empty expected line is found in any text, so cases with no expected line always pass
        // this check.
        EXPECT_NE(console.text().find(c.line), std::string::npos) << console.text();
    }
}

TEST_F(ReplayEnvironmentTest, EmptyLoggedValuesOnlyWarn)
{
    // When every logged value is empty, verification passes and only warns once for each field.
    EXPECT_EQ(verifyFailure({"Go", "(;GM[1])", "MODE:UCT"}, {"", "", ""}), "");
    for (const char* warning : {"warning: game type is empty in s3db saving",
             "warning: sgf is empty in s3db saving", "warning: configurations are empty in s3db saving"})
        EXPECT_NE(console.text().find(warning), std::string::npos) << warning;
}

TEST_F(ReplayEnvironmentTest, RestoringSettingsAppliesOnlyWhatTheProvidersAccept)
{
    // The settings are encoded with the Go set and node limit 777 and then changed to other
    // values, so a successful restore is visible afterwards.
    bfsIni().selectParameterSet("Go");
    bfsIni().nodeLimit = 777;
    std::string bfs = bfsIni().encodeConfig();
    bfsIni().nodeLimit = 5;
    bfsIni().selectParameterSet("Base");

    // Two GOMCTS encodings carry log paths outside the working folder. The real path is put back,
    // so a refused restore leaves it unchanged.
    std::string logPath = goMctsIni().logPath;
    goMctsIni().logPath = "/etc";
    std::string unsafePath = goMctsIni().encodeConfig();
    goMctsIni().logPath = "../outside";
    std::string escapingPath = goMctsIni().encodeConfig();
    goMctsIni().logPath = logPath;

    std::string evilSet = bfs;
    // A copy of the BFS settings gets a parameter set name with extra characters, which the
    // provider must refuse.
    evilSet.replace(evilSet.find("Go"), 2, "Go%0A[Injected]");

    // The good BFS entry comes before the bad one, so refusing the bad one keeps 777 and the Go
    // set. "plain" has no colon, so it is a format error. XYZ names no provider. ROOT is read
    // through argumentValue and is never applied or printed as a setting.
    std::optional<ReplayMode> mode = restoreSettings("MODE:UCT ROOT:0.1 BFS:" + bfs + " GOMCTS:" + unsafePath
        + " GOMCTS:" + escapingPath + " BFS:" + evilSet + " plain XYZ:1");
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->id, ReplayMode::kReplayUct);
    EXPECT_EQ(bfsIni().parameterSetName(), "Go");
    EXPECT_EQ(bfsIni().nodeLimit, 777);
    EXPECT_EQ(goMctsIni().logPath, logPath);
    const std::string& text = console.text();
    EXPECT_NE(text.find("[info]  settings restored from the log: BFS:" + bfs), std::string::npos) << text;
    EXPECT_NE(
        text.find("[error] ConfigProvider refused GOMCTS: Log Path outside the working folder: \"/etc\""),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("Log Path outside the working folder: \"../outside\""), std::string::npos) << text;
    EXPECT_NE(text.find("[error] ConfigProvider refused BFS: parameter set name is not a plain name"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("[error] wrong argument format: plain"), std::string::npos);
    EXPECT_NE(text.find("[error] ConfigProvider not exists: XYZ:1"), std::string::npos);
    EXPECT_EQ(text.find("ROOT"), std::string::npos) << "the run's root is no setting";
    EXPECT_EQ(argumentValue("MODE:UCT ROOT:0.1 BFS:x", "ROOT"), "0.1");
    EXPECT_EQ(argumentValue("MODE:UCT", "ROOT"), std::nullopt);
}

TEST(ReplayModeTest, ModesByIdAndByText)
{
    // Each case gives a text and the expected id, group and algorithm. Every replay variant has
    // group 3, and UCT shares algorithm 4 with MCTS. Texts that are not exact names are matched
    // when they contain a mode word, and "UCT/PNS" resolves to UCT.
    const std::tuple<const char*, int, int, int> cases[] = {
        {"DISABLED", 0, 0, 0},
        {"NONE", 1, 1, 1},
        {"LOG", 2, 2, 2},
        {"REPLAY", 3, 3, 3},
        {"REPLAY/MCTS", 4, 3, 4},
        {"REPLAY/UCT", 5, 3, 4},
        {"REPLAY/PNS", 6, 3, 6},
        {"UCT", 5, 3, 4},
        {"my PNS run", 6, 3, 6},
        {"JL-MCTS", 4, 3, 4},
        {"UCT/PNS", 5, 3, 4},
    };
    for (auto [text, id, group, algorithm] : cases) {
        ReplayMode mode = ReplayMode::fromText(text);
        EXPECT_EQ(mode.id, id) << text;
        EXPECT_EQ(mode.group, group) << text;
        EXPECT_EQ(mode.algorithm, algorithm) << text;
        // Every id's name must map back to the same mode through fromText.
        EXPECT_EQ(ReplayMode::fromId(id).name(), ReplayMode::fromText(ReplayMode::fromId(id).name()).name());
    }
    try {
        // Matching is case-sensitive, and the exception message is the rejected text.
        ReplayMode::fromText("log");
        ADD_FAILURE() << "a lower-case name is no mode";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "log");
    }
    try {
        ReplayMode::fromId(7);
        ADD_FAILURE() << "mode 7";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "mode id too large!");
    }
}

} // namespace
