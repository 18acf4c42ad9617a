/*
 * Covers each way a record reaches the program: the command line, a file dropped on the main
 * window, the Open command, the recent-files list and the game box of a file that holds several
 * games. dropFiles sends a drag-enter and a drop that carry file URLs straight to the window. The
 * tests steer the fixture's fake dialogs by queuing answers to the save question and paths for the
 * open dialog. They then check which file the document holds, whether it is modified and which
 * questions were asked. A missing file or a folder makes start return false.
 */
#include "ui/common/CommandIds.h"
#include "ui/main/AppFixture.h"

#include <QComboBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <filesystem>

using namespace CommandId;

namespace {

// Drags the files over the window and drops them, as the desktop does.
void dropFiles(QWidget& window, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    // The window must accept the drag-enter; otherwise the drop that follows would test nothing.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
}

} // namespace

class OpeningTest : public AppFixture {
protected:
    // Makes the document differ from its file.
    void modify()
    {
        // Marks the document as changed, so the next open, drop or game switch has to ask whether
        // to save.
        document().setModified(true);
        ASSERT_TRUE(document().isModified());
    }
};

TEST_F(OpeningTest, CommandLineOpensTheRecordReadOnlyWithItsPlayers)
{
    const QString path = record("game.sgf", kShortGame);
    ASSERT_TRUE(start({path}));
    GoMainFrame& frame = app->mainFrame();
    EXPECT_EQ(documentFile(), path);
    EXPECT_FALSE(document().editMode());
    EXPECT_EQ(document().goBoard().getWidth(), 9);
    EXPECT_EQ(frame.windowTitle(), "game.sgf - Editor");
    EXPECT_EQ(frame.statusPaneText(StatusBar::Go, 2), "Black: Kuro");
    EXPECT_EQ(frame.statusPaneText(StatusBar::Go, 4), "Game Result: B+2");
    // The record is shown at its fourth move rather than at the root.
    EXPECT_EQ(frame.statusPaneText(StatusBar::Basic, 5), "Move#: 4");
    // A file opened from the command line becomes the only entry in the recent list.
    EXPECT_EQ(app->recentFiles().files(), QStringList {path});
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(OpeningTest, RecordTextIsShownInTheRecordsCodePage)
{
    // "黑棋" in Big5.
    ASSERT_TRUE(start({record("big5.sgf", "(;CA[Big5]PB[\xb6\xc2\xb4\xd1];B[aa])")}));
    EXPECT_EQ(app->mainFrame().statusPaneText(StatusBar::Go, 2), QString::fromUtf8("Black: 黑棋"));
    // The same name in a record with no CA tag is read as UTF-8. The result pane is empty because
    // this record has no RE tag.
    ASSERT_TRUE(app->openFile(record("utf8.sgf", "(;PB[黑棋];B[aa])")));
    EXPECT_EQ(app->mainFrame().statusPaneText(StatusBar::Go, 2), QString::fromUtf8("Black: 黑棋"));
    EXPECT_EQ(app->mainFrame().statusPaneText(StatusBar::Go, 4), "");
}

TEST_F(OpeningTest, CommandLineFileThatCannotBeReadEndsTheProgram)
{
    // record creates x.sgf, and the added suffix names a path that does not exist. Start fails and
    // the recent list stays empty.
    EXPECT_FALSE(start({record("x.sgf", "") + ".missing"}));
    EXPECT_TRUE(app->recentFiles().files().isEmpty());
}

TEST_F(OpeningTest, DroppedFileOpensAfterTheSaveQuestion)
{
    const QString first = record("first.sgf", kShortGame);
    const QString second = record("second.sgf", "(;B[aa])");
    ASSERT_TRUE(start({first}));
    GoMainFrame& frame = app->mainFrame();

    dropFiles(frame, {second});
    // The document was unmodified, so the drop opens the file without a question.
    EXPECT_EQ(documentFile(), second);
    EXPECT_TRUE(dialogs->questions.empty());

    // Unsaved changes are not thrown away by a drop: the user is asked, and
    // cancelling keeps the document.
    modify();
    dialogs->answers = {MessageAnswer::Cancel};
    // Cancel keeps the second file open and still modified.
    dropFiles(frame, {first});
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0], "Editor: Save changes to second.sgf?");
    EXPECT_EQ(documentFile(), second);
    EXPECT_TRUE(document().isModified());

    // No discards the changes, and the dropped file opens unmodified.
    dialogs->answers = {MessageAnswer::No};
    dropFiles(frame, {first});
    EXPECT_EQ(documentFile(), first);
    EXPECT_FALSE(document().isModified());
}

TEST_F(OpeningTest, OpenCommandAsksToSaveOnceBeforeTheFileDialog)
{
    const QString first = record("first.sgf", kShortGame);
    const QString second = record("second.sgf", "(;B[aa])");
    ASSERT_TRUE(start({first}));

    // Declining to save and then cancelling the dialog keeps the changes.
    modify();
    dialogs->answers = {MessageAnswer::No};
    // An empty entry stands for the user cancelling the file dialog.
    dialogs->openFiles = {std::nullopt};
    ASSERT_TRUE(run(kOpen));
    EXPECT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(documentFile(), first);
    EXPECT_TRUE(document().isModified());

    // Declining and choosing a file opens it without a second question.
    dialogs->answers = {MessageAnswer::No};
    dialogs->openFiles = {second};
    ASSERT_TRUE(run(kOpen));
    // The count rises by only one, so the question comes once for each command, before the dialog.
    EXPECT_EQ(dialogs->questions.size(), 2u);
    EXPECT_EQ(documentFile(), second);

    // Cancelling the question shows no dialog at all.
    modify();
    dialogs->answers = {MessageAnswer::Cancel};
    dialogs->openFiles = {first};
    ASSERT_TRUE(run(kOpen));
    EXPECT_EQ(documentFile(), second);
    // The queued path is still there, so the file dialog was never shown.
    EXPECT_EQ(dialogs->openFiles.size(), 1u);
}

TEST_F(OpeningTest, RecentFilesKeepTheNewestFirstAndSurviveARestart)
{
    QStringList paths;
    // Twelve files are opened, more than the list keeps.
    for (int i = 0; i < 12; ++i)
        paths << record("r" + std::to_string(i) + ".sgf", kShortGame);
    ASSERT_TRUE(start());
    for (const QString& path : paths)
        ASSERT_TRUE(app->openFile(path));
    // After twelve opens the list runs from paths[11] down to paths[2], ten entries. Reopening
    // paths[5] moves it to the front instead of adding a duplicate: 5, 11, 10, 9, 8, 7, 6, 4, 3,
    // 2.
    ASSERT_TRUE(app->openFile(paths[5]));

    const QStringList expected {
        paths[5], paths[11], paths[10], paths[9], paths[8], paths[7], paths[6], paths[4], paths[3], paths[2]};
    EXPECT_EQ(app->recentFiles().files(), expected);
    // The menu text of the first entry ends with the absolute path.
    EXPECT_TRUE(commands().action(kFirstRecentFile)->text().endsWith(QFileInfo(paths[5]).absoluteFilePath()));

    stop();
    ASSERT_TRUE(start());
    EXPECT_EQ(app->recentFiles().files(), expected);

    // The second entry opens and moves to the top; a vanished file leaves the list.
    ASSERT_TRUE(run(kFirstRecentFile + 1));
    EXPECT_EQ(documentFile(), paths[11]);
    EXPECT_EQ(app->recentFiles().files().first(), paths[11]);
    // paths[5] is now the second entry, so the next run tries to open the file that has been
    // removed.
    QFile::remove(paths[5]);
    EXPECT_TRUE(run(kFirstRecentFile + 1));
    // The vanished file is dropped from the list, leaving nine entries, and the tenth menu slot is
    // disabled.
    EXPECT_EQ(app->recentFiles().files().size(), 9);
    EXPECT_FALSE(app->recentFiles().files().contains(paths[5]));
    EXPECT_FALSE(commands().state(kFirstRecentFile + 9).enabled);
}

TEST_F(OpeningTest, AFolderGivenAsTheRecordIsRefusedWithItsReason)
{
    // A folder named like a record, passed on the command line.
    std::filesystem::create_directory(folder.path() / "records.sgf");
    EXPECT_FALSE(start({QString::fromStdString((folder.path() / "records.sgf").string())}));
    ASSERT_EQ(dialogs->questions.size(), 1u);
    // Exactly one message is shown, and it gives the reason the path was refused.
    EXPECT_NE(dialogs->questions[0].find("records.sgf is a folder, not a file"), std::string::npos);
}

TEST_F(OpeningTest, TheGameBoxOfACollectionSwitchesGamesAndSaveKeepsTheOthers)
{
    const std::string second = "(;GM[1]GN[second];B[dd];W[ee])\n";
    // The file holds two games: kShortGame first, then the second game on its own line.
    const QString path = record("set.sgf", std::string(kShortGame) + "\n" + second);
    ASSERT_TRUE(start({path}));
    auto* box = app->mainFrame().findChild<QComboBox*>(QStringLiteral("GameSwitcher"));
    ASSERT_NE(box, nullptr);
    settle();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->currentText(), "game 1 of 2");
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(app->mainFrame().statusPaneText(StatusBar::Go, 2), "Black: Kuro");

    // Choosing the first game again does nothing; the second is shown.
    box->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user's choice
    // would emit it.
    emit box->activated(1);
    settle();
    // Games are counted from zero, so 1 is the second game. Its W[ee] puts a white stone at 4,4.
    EXPECT_EQ(document().currentGame(), 1u);
    EXPECT_EQ(box->currentText(), "game 2 of 2");
    EXPECT_EQ(document().goBoard().stoneAt(4, 4), GoBoard::kWhiteStone);

    // The edited game is saved in its place; the first stays byte for byte.
    document().current()->comment = "seen";
    document().setModified(true);
    ASSERT_TRUE(document().save());
    const std::string saved = folder.read("set.sgf");
    // The first game's text and the newline after it are unchanged at the start of the saved file.
    EXPECT_EQ(saved.substr(0, std::string(kShortGame).size() + 1), std::string(kShortGame) + "\n");
    EXPECT_NE(saved.find("C[seen]"), std::string::npos);

    // Back to the first game: a cancelled save question keeps the second.
    document().setModified(true);
    // Cancelling the save question keeps the second game current, with its changes.
    dialogs->answers = {MessageAnswer::Cancel};
    box->setCurrentIndex(0);
    emit box->activated(0);
    settle();
    EXPECT_EQ(document().currentGame(), 1u);
    EXPECT_EQ(box->currentText(), "game 2 of 2");

    // A file of one game has no box.
    document().setModified(false);
    // Opening a file that holds a single game hides the box.
    ASSERT_TRUE(app->openFile(record("one.sgf", kShortGame)));
    settle();
    EXPECT_FALSE(box->isVisible());
}
