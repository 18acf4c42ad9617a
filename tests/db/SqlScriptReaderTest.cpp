/*
 * Tests a line-fed SQL script splitter. statementsOf pushes a script one line at a time into a
 * SqlScriptReader whose callback collects each completed statement, and the parameterised cases
 * compare that list with the expected one. The cases fix how block and hash remarks are dropped,
 * how a statement spread over lines is joined with single blanks, and how DELIMITER changes the
 * terminator. They also show that text with no terminator is never passed on. Two further tests
 * check that a callback returning false stops reading, and that the delimiter and pending text are
 * kept between readLine calls.
 */
#include "db/SqlScriptReader.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

// std::getline strips the '\n', so each readLine call sees one line. A trailing '\r' stays in the
// line, and the third case expects it to come out as a blank. Nothing here flushes text still
// pending after the last line, which is why an unterminated tail yields no statement.
std::vector<std::string> statementsOf(const std::string& script)
{
    std::vector<std::string> statements;
    // Returning true after every statement lets the reader go on through the whole script.
    SqlScriptReader reader([&](const std::string& statement) {
        statements.push_back(statement);
        return true;
    });
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line))
        reader.readLine(line);
    return statements;
}

struct ScriptCase {
    const char* name;
    const char* script;
    std::vector<std::string> statements;
};

class SqlScriptReaderCases : public testing::TestWithParam<ScriptCase> { };

TEST_P(SqlScriptReaderCases, SplitsIntoStatements)
{
    EXPECT_EQ(statementsOf(GetParam().script), GetParam().statements);
}

// The fourth argument names each instance after its case, so a failure is reported under that
// name; names must therefore stay valid test names of letters and digits.
INSTANTIATE_TEST_SUITE_P(Scripts, SqlScriptReaderCases,
    testing::Values(ScriptCase {"BlockCommentThenStatementOnOneLine",
                        "/* tables */ CREATE TABLE t (a INT);\nINSERT INTO t VALUES (1);\n",
                        {"CREATE TABLE t (a INT);", "INSERT INTO t VALUES (1);"}},
        ScriptCase {"HashRemarkAfterStatement", "INSERT INTO t VALUES (2); # the second row\n",
            {"INSERT INTO t VALUES (2);"}},
        ScriptCase {"StatementOverSeveralLinesJoinedByBlanks", "CREATE TABLE t (\n\ta INT,\r\n  b TEXT\n);\n",
            {"CREATE TABLE t ( a INT, b TEXT );"}},
        ScriptCase {"BlockCommentOverLinesHidesStatements",
            "SELECT 1; /* start\nSELECT 2;\nend */ SELECT 3;\n", {"SELECT 1;", "SELECT 3;"}},
        ScriptCase {"HashBeforeBlockOpenCutsTheLine", "SELECT 1; # /* not a block\nSELECT 2;\n",
            {"SELECT 1;", "SELECT 2;"}},
        ScriptCase {"TwoBlockCommentsOnOneLine", "SELECT /* a */ 1 /* b */;\n", {"SELECT 1 ;"}},
        ScriptCase {"TwoStatementsOnOneLine", "SELECT 1; SELECT 2;\n", {"SELECT 1;", "SELECT 2;"}},
        ScriptCase {"ProcedureBodyWithOtherDelimiter",
            "DELIMITER $$\nCREATE PROCEDURE p()\nBEGIN\n  SELECT 1;\n  SELECT 2;\nEND$$\nDELIMITER ;\nCALL "
            "p();\n",
            {"CREATE PROCEDURE p() BEGIN SELECT 1; SELECT 2; END", "CALL p();"}},
        ScriptCase {"DelimiterEndsTheLine", "DELIMITER // SELECT 1//\nSELECT 2//\n", {"SELECT 2"}},
        ScriptCase {"UnterminatedTailIsNotRun", "SELECT 1;\nSELECT 2\n", {"SELECT 1;"}},
        ScriptCase {"EmptyAndRemarkOnlyLines", "\n# nothing\n   \n/* */\n", {}}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// The callback accepts the first statement and refuses the second. seen.size() is 1 after the
// first push, giving true, and 2 after the second, giving false. So readLine of the second line
// returns false, and SELECT 3 on that same line is never delivered.
TEST(SqlScriptReaderTest, StopsAtTheFirstRefusedStatement)
{
    std::vector<std::string> seen;
    SqlScriptReader reader([&](const std::string& statement) {
        seen.push_back(statement);
        return seen.size() < 2;
    });
    EXPECT_TRUE(reader.readLine("SELECT 1;"));
    EXPECT_FALSE(reader.readLine("SELECT 2; SELECT 3;"));
    EXPECT_EQ(seen, (std::vector<std::string> {"SELECT 1;", "SELECT 2;"}));
}

TEST(SqlScriptReaderTest, KeepsDelimiterAndPendingTextAcrossLines)
{
    // After DELIMITER ;; a lone ';' no longer ends a statement. The whole second line therefore
    // stays pending, with a blank appended where the line break will join the next line.
    SqlScriptReader reader([](const std::string&) { return true; });
    reader.readLine("DELIMITER ;;");
    reader.readLine("SELECT 1; SELECT");
    EXPECT_EQ(reader.delimiter(), ";;");
    EXPECT_EQ(reader.pendingText(), "SELECT 1; SELECT ");
}

} // namespace
