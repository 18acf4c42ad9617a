/*
 * Tests DatabaseCommands, which drives the MySQL login, opening an SQLite file and importing SQL
 * scripts. ScriptedDialogs answers the dialogs, and FakeDatabaseHost records every message box, so
 * tests check return codes, messages and the saved settings. The fixture wires the commands to the
 * same settings, host, dialogs and adaptors the tests inspect. Only the last test needs a real
 * MySQL server and is skipped without one.
 */
#include "db/DatabaseCommands.h"

#include "FakeDatabaseHost.h"
#include "TestMySql.h"
#include "base/FileIo.h"
#include "config/MySqlIni.h"
#include "db/MySqlAdaptor.h"
#include "db/SQLiteAdaptor.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// editLogin records what it was shown and overwrites the fields with entered only on Ok;
// chooseFile records the initial folder and returns file, where nullopt means nothing was chosen.
struct ScriptedDialogs : DatabaseDialogs {
    Result editLogin(MySqlLoginFields& fields) override
    {
        shown = fields;
        if (result == Result::Ok)
            fields = entered;
        return result;
    }
    std::optional<std::filesystem::path> chooseFile(const std::filesystem::path& initialFolder) override
    {
        folders.push_back(initialFolder);
        return file;
    }
    std::string applicationTitle() const override { return "Editor"; }

    Result result = Result::Ok;
    MySqlLoginFields shown;
    MySqlLoginFields entered;
    std::optional<std::filesystem::path> file;
    std::vector<std::filesystem::path> folders;
};

class DatabaseCommandsTest : public testing::Test {
protected:
    void TearDown() override { settings.reset(); }

    TempFolder temp;
    // Members are built in declaration order, so temp exists before folder reads its path, and
    // settings exists before commands binds *settings.
    std::filesystem::path folder = temp.path();
    std::unique_ptr<MySqlIni> settings = std::make_unique<MySqlIni>(folder);
    FakeDatabaseHost host;
    ScriptedDialogs dialogs;
    MySqlAdaptor mysql {&host};
    SQLiteAdaptor sqlite;
    DatabaseCommands commands {host, dialogs, mysql, sqlite, *settings};
};

TEST_F(DatabaseCommandsTest, LoginShowsTheSettingsWithPort3306ForAnUnsetPort)
{
    // A cancelled login returns -1 without a message; the fields shown are the settings'
    // placeholders, with an unset port shown as "3306".
    dialogs.result = DatabaseDialogs::Result::Cancel;
    EXPECT_EQ(commands.setMySqlSource(), -1);
    EXPECT_EQ(dialogs.shown.userName, "[username]");
    EXPECT_EQ(dialogs.shown.address, "[address]");
    EXPECT_EQ(dialogs.shown.databaseName, "[dbname]");
    EXPECT_EQ(dialogs.shown.port, "3306");
    settings->dbPort = 4406;
    commands.setMySqlSource();
    EXPECT_EQ(dialogs.shown.port, "4406");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DatabaseCommandsTest, PortTextMustBeAPortNumber)
{
    struct Case {
        const char* text;
        std::optional<int> port;
    };
    // A valid port is 0..65535 written in digits only, with surrounding blanks allowed; a sign, an
    // empty text, a letter or an overflowing value gives nullopt.
    for (const Case& c : {Case {"3306", 3306}, Case {" 42\t", 42}, Case {"0", 0}, Case {"65535", 65535},
             Case {"65536", std::nullopt}, Case {"", std::nullopt}, Case {"abc", std::nullopt},
             Case {"33o6", std::nullopt}, Case {"-1", std::nullopt}, Case {"+80", std::nullopt},
             Case {"99999999999999999999", std::nullopt}}) {
        MySqlLoginFields fields;
        fields.port = c.text;
        EXPECT_EQ(fields.portNumber(), c.port) << c.text;
    }
}

TEST_F(DatabaseCommandsTest, EnteredValuesAreSavedBeforeConnecting)
{
    // Port 0 makes the connection fail with kWrongHostInfo, but the entered values are already
    // saved, and the password is kept out of the file.
    dialogs.entered = {"me", "secret", "127.0.0.1", "0", "jl"};
    EXPECT_EQ(commands.setMySqlSource(), MySqlAdaptor::kWrongHostInfo);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Database Connection");
    MySqlIni reread(folder);
    EXPECT_EQ(reread.username, "me");
    EXPECT_EQ(reread.dbAddr, "127.0.0.1");
    EXPECT_EQ(reread.dbPort, 0);
    EXPECT_EQ(reread.dbName, "jl");
    EXPECT_NE(readWholeFile(folder / "DB.ini").value_or(""), "");
    EXPECT_EQ(readWholeFile(folder / "DB.ini")->find("secret"), std::string::npos);
}

TEST_F(DatabaseCommandsTest, NoConnectionWithoutTheDialogOrWithABadPort)
{
    // When the dialog cannot be created, the message uses the application title as caption and has
    // no icon.
    dialogs.result = DatabaseDialogs::Result::NotCreated;
    EXPECT_EQ(commands.setMySqlSource(), -1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Editor");
    EXPECT_EQ(host.messages[0].text, "Dialog box could not be created!");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::None);

    host.messages.clear();
    dialogs.result = DatabaseDialogs::Result::Ok;
    // A bad port text is rejected before anything is saved, so the settings keep their
    // placeholders and the error quotes the text.
    dialogs.entered = {"me", "pw", "127.0.0.1", "33o6", "jl"};
    EXPECT_EQ(commands.setMySqlSource(), -1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
    EXPECT_NE(host.messages[0].text.find("\"33o6\""), std::string::npos);
    EXPECT_EQ(settings->username, "[username]");
}

TEST_F(DatabaseCommandsTest, OpeningAnSQLiteFileReportsItsCode)
{
    // No file chosen gives -1 and no message.
    EXPECT_EQ(commands.openSQLiteDatabase(), -1);
    EXPECT_TRUE(host.messages.empty());

    dialogs.file = folder / "positions.s3db";
    EXPECT_EQ(commands.openSQLiteDatabase(), 0);
    EXPECT_TRUE(sqlite.isConnected());
    dialogs.file = folder / "missing" / "positions.s3db";
    // A file in a missing folder fails with code 14, yet openedSQLiteFile still names the last
    // file that opened.
    EXPECT_EQ(commands.openSQLiteDatabase(), 14);
    EXPECT_EQ(commands.openedSQLiteFile(), folder / "positions.s3db") << "the last file that opened";
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].caption, "Database Connection");
    EXPECT_EQ(host.messages[0].text, "SQLite database is opened correctly.\nReturn code: 0");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(host.messages[1].text, "Can not open database correctly.\nReturn code: 14");
    EXPECT_EQ(host.messages[1].icon, MessageIcon::Error);
}

TEST_F(DatabaseCommandsTest, ImportingAScriptReportsTheOutcome)
{
    // No script chosen gives false, and the dialog opened in the "ini" subfolder.
    EXPECT_FALSE(commands.importSqlFile(folder));
    ASSERT_EQ(dialogs.folders.size(), 1u);
    EXPECT_EQ(dialogs.folders[0], folder / "ini");

    // A script made only of comments succeeds without a connection, while one with a statement
    // fails with two messages because MySQL is not connected.
    ASSERT_TRUE(writeFileAtomically(folder / "remarks.sql", "# nothing to run\n/* at all */\n"));
    ASSERT_TRUE(writeFileAtomically(folder / "table.sql", "CREATE TABLE t (n INT);\n"));
    dialogs.file = folder / "remarks.sql";
    EXPECT_EQ(commands.importSqlFile(folder), true);
    dialogs.file = folder / "table.sql";
    EXPECT_EQ(commands.importSqlFile(folder), false) << "MySQL is not connected";
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0].caption, "import SQL file");
    EXPECT_EQ(host.messages[0].text, "Import SQL file success!");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(host.messages[1].text, "DB connection is not established yet.");
    EXPECT_EQ(host.messages[2].text, "Import SQL file fail!");
    EXPECT_EQ(host.messages[2].icon, MessageIcon::Error);
}

TEST_F(DatabaseCommandsTest, LoginConnectsToTheServer)
{
    std::optional<TestMySqlServer> server = TestMySqlServer::fromEnvironment();
    SKIP_WITHOUT_MYSQL(server);
    ScratchDatabase scratch(*server);
    // The port is padded with blanks to check that it is trimmed before being saved as a number.
    dialogs.entered = {server->user, server->password, server->host, " " + std::to_string(server->port) + " ",
        scratch.name()};
    EXPECT_EQ(commands.setMySqlSource(), 0);
    EXPECT_TRUE(mysql.isConnected());
    EXPECT_EQ(settings->dbPort, server->port);
}

} // namespace
