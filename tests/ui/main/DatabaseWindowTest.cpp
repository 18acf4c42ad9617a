/*
 * Checks the database commands around a job-level run: opening a SQLite file, the MySQL login
 * dialog, importing an SQL script and re-initialising the tables. A run then records where its
 * tables live in the record's root tags. Each test starts the app on the forced 7 x 7 record with
 * two local workers, scripts the dialogs, then starts a run and waits for it to end. The MySQL
 * test runs only when the environment names a test server, and it ends by scanning every file for
 * the entered password.
 */
#include "config/MySqlIni.h"
#include "db/TestMySql.h"
#include "joblevel/CommandIds.h"
#include "record/TagTable.h"
#include "ui/common/CommandIds.h"
#include "ui/main/EngineAppFixture.h"
#include "ui/main/ModalDialogScript.h"

#include <fstream>
#include <iterator>

using namespace CommandId;

namespace {

std::string rootValue(GoEditorDoc& document, const char* id)
{
    const std::vector<std::string>* values = tagValues(document.root(), id);
    return values && !values->empty() ? values->front() : std::string("<none>");
}

// The files below folder whose bytes contain text.
std::vector<std::string> filesContaining(const std::filesystem::path& folder, const std::string& text)
{
    std::vector<std::string> found;
    // Walks every level below folder; each regular file is read whole in binary, so text is found
    // wherever it sits in the bytes.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (bytes.find(text) != std::string::npos)
            found.push_back(entry.path().string());
    }
    return found;
}

} // namespace

class DatabaseWindowTest : public EngineAppFixture {
protected:
    // Unlike record, this only builds the path in the temporary folder without writing a file, for
    // files a dialog should name or create.
    QString path(const std::string& name) const
    {
        return QString::fromStdString((folder.path() / name).string());
    }
};

TEST_F(DatabaseWindowTest, AnOpenedSQLiteFileHoldsTheNextRunsTables)
{
    ASSERT_TRUE(startWithEngine({record("forced.sgf", forcedRecord())}));
    const std::filesystem::path before = app->jobLevel().sqliteFile();

    // Cancelled: nothing is opened.
    ASSERT_TRUE(run(kOpenSQLite));
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_EQ(app->jobLevel().sqliteFile(), before);

    dialogs->files = {path("mine.s3db")};
    ASSERT_TRUE(run(kOpenSQLite));
    ASSERT_FALSE(dialogs->questions.empty());
    EXPECT_EQ(dialogs->questions.back(),
        "Database Connection: SQLite database is opened correctly.\nReturn code: 0");
    // The chosen path becomes the file the next run uses.
    EXPECT_EQ(app->jobLevel().sqliteFile(), folder.path() / "mine.s3db");

    ASSERT_TRUE(run(kRunJobLevel));
    // settle lets the enabled states refresh before they are read while the run is going.
    settle();
    EXPECT_FALSE(commands().state(kOpenSQLite).enabled) << "not while a run uses the tables";
    EXPECT_FALSE(commands().state(kMySqlSource).enabled);
    ASSERT_TRUE(waitForTheRunToEnd());
    // Once the run has ended the SQLite command is enabled again.
    EXPECT_TRUE(commands().state(kOpenSQLite).enabled);
    // The run records its database in the root: "sqlite" as address and the chosen file as name.
    EXPECT_EQ(rootValue(document(), "JLDBADDR"), "sqlite");
    EXPECT_EQ(rootValue(document(), "JLDBNAME"), (folder.path() / "mine.s3db").string());
    // The search on the forced record ends with the last move proven a White win, shown in the
    // first Go status pane.
    EXPECT_TRUE(app->mainFrame().statusPaneText(StatusBar::Go, 0).endsWith("White wins"));
}

TEST_F(DatabaseWindowTest, TheLoginDialogConnectsTheRunsDatabaseAndKeepsThePasswordOutOfFiles)
{
    const std::optional<TestMySqlServer> server = TestMySqlServer::fromEnvironment();
    // Skips the test when fromEnvironment found no server.
    SKIP_WITHOUT_MYSQL(server);
    ScratchDatabase scratch(*server);
    ASSERT_TRUE(startWithEngine({record("forced.sgf", forcedRecord())}));
    // Kept to prove that a cancelled login leaves DB.ini unchanged byte for byte.
    const std::string dbIniBefore = folder.read("DB.ini");

    // Cancel changes nothing.
    answerNextDialog(
        [](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Database Login");
            // Edits are found by control id: 1180 user name, 1181 password, 1183 address, 1227
            // port and 1184 database name, as the second dialog fills them.
            EXPECT_EQ(edit(dialog, 1180).text(), "[username]");
            EXPECT_EQ(edit(dialog, 1181).echoMode(), QLineEdit::Password);
            EXPECT_EQ(edit(dialog, 1227).text(), "3306") << "a stored port of 0";
            // The changed address must not survive the Cancel button.
            edit(dialog, 1183).setText("elsewhere");
        },
        QDialogButtonBox::Cancel);
    ASSERT_TRUE(run(kMySqlSource));
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_FALSE(app->jobLevel().mysql().isConnected());
    EXPECT_EQ(folder.read("DB.ini"), dbIniBefore);
    EXPECT_EQ(mySqlIni().dbAddr, "[address]");

    answerNextDialog([&](QDialog& dialog) {
        edit(dialog, 1180).setText(QString::fromStdString(server->user));
        edit(dialog, 1181).setText(QString::fromStdString(server->password));
        edit(dialog, 1183).setText(QString::fromStdString(server->host));
        edit(dialog, 1227).setText(QString::number(server->port));
        edit(dialog, 1184).setText(QString::fromStdString(scratch.name()));
    });
    ASSERT_TRUE(run(kMySqlSource));
    ASSERT_TRUE(app->jobLevel().mysql().isConnected());
    ASSERT_FALSE(dialogs->questions.empty());
    EXPECT_EQ(dialogs->questions.back(),
        "Database Connection: Connection is established successfully.\n @ " + server->host + ":"
            + std::to_string(server->port) + "\n @ database: " + scratch.name());
    const MySqlIni& ini = mySqlIni();
    EXPECT_EQ(ini.username, server->user);
    EXPECT_EQ(ini.dbAddr, server->host);
    EXPECT_EQ(ini.dbPort, server->port);
    EXPECT_EQ(ini.dbName, scratch.name());
    // The new values are written to DB.ini at once, not only at exit, while its Password line
    // keeps its earlier text rather than the entered password.
    EXPECT_NE(folder.read("DB.ini").find("DBName=" + scratch.name()), std::string::npos) << "saved at once";
    EXPECT_NE(folder.read("DB.ini").find("Password=[password]"), std::string::npos);

    // A script from the "ini" folder runs on that connection.
    folder.write("extra.sql", "CREATE TABLE Extra (Id INT);\nINSERT INTO Extra VALUES (7); # a remark\n");
    dialogs->files = {path("extra.sql")};
    ASSERT_TRUE(run(kImportSqlFile));
    EXPECT_EQ(dialogs->questions.back(), "import SQL file: Import SQL file success!");
    // The chooser got an empty caption and the "ini" folder under the current directory.
    EXPECT_EQ(dialogs->fileChoosers.back(), " in " + (std::filesystem::current_path() / "ini").string());
    // query returns 0 on success; fetching 7 shows both statements ran despite the trailing
    // remark.
    ASSERT_EQ(app->jobLevel().mysql().query("SELECT Id FROM Extra;"), 0);
    ASSERT_TRUE(app->jobLevel().mysql().fetchRow());
    EXPECT_EQ(app->jobLevel().mysql().getInt(0), 7);
    // Each result is freed before the connection runs another query.
    app->jobLevel().mysql().freeResult();

    // The next run keeps its tables there.
    const std::size_t messages = dialogs->questions.size();
    ASSERT_TRUE(run(kRunJobLevel));
    ASSERT_TRUE(waitForTheRunToEnd());
    // A run on MySQL must raise no message; on failure the last one is printed.
    EXPECT_EQ(dialogs->questions.size(), messages) << dialogs->questions.back();
    EXPECT_EQ(rootValue(document(), "JLDBADDR"), server->host);
    EXPECT_EQ(rootValue(document(), "JLDBPORT"), std::to_string(server->port));
    EXPECT_EQ(rootValue(document(), "JLDBNAME"), scratch.name());
    EXPECT_TRUE(app->mainFrame().statusPaneText(StatusBar::Go, 0).endsWith("White wins"))
        << app->mainFrame().statusPaneText(StatusBar::Go, 0).toStdString();
    ASSERT_EQ(app->jobLevel().mysql().query("SELECT COUNT(1) FROM Positions;"), 0);
    ASSERT_TRUE(app->jobLevel().mysql().fetchRow());
    // More than one position in the table shows the run kept its search there.
    EXPECT_GT(app->jobLevel().mysql().getInt(0), 1);
    app->jobLevel().mysql().freeResult();

    // Initialising with a flush makes the server's tables anew, empty.
    dialogs->answers = {MessageAnswer::Yes};
    const std::size_t asked = dialogs->questions.size();
    ASSERT_TRUE(run(kInitializeJobTables));
    ASSERT_EQ(dialogs->questions.size(), asked + 2);
    // rfind(prefix, 0) == 0 is a starts-with test, since the first message goes on with fields
    // that are not compared.
    EXPECT_EQ(
        dialogs->questions[asked].rfind("Initialize job-level tables: DB type: MySQL\nAlgorithm fields: ", 0),
        0u)
        << dialogs->questions[asked];
    EXPECT_EQ(dialogs->questions[asked + 1],
        "Initialize job-level tables: The job-level tables are ready.\nDB type: MySQL");
    ASSERT_EQ(app->jobLevel().mysql().query("SELECT COUNT(1) FROM Positions;"), 0);
    ASSERT_TRUE(app->jobLevel().mysql().fetchRow());
    // After the flush the Positions table exists but is empty.
    EXPECT_EQ(app->jobLevel().mysql().getInt(0), 0);
    app->jobLevel().mysql().freeResult();

    // stop closes the window; the scripted No answers a question raised while closing.
    dialogs->answers = {MessageAnswer::No};
    stop();
    // Destroying the settings writes them out, so the scan sees the files as they are at exit.
    settings.reset();
    EXPECT_EQ(filesContaining(folder.path(), server->password), std::vector<std::string> {})
        << "the password is in no file, not even after the settings were written at exit";
}
