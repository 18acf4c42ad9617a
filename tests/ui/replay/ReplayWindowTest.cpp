#include "config/BfsIni.h"
#include "config/ReplaySettingsIni.h"
#include "joblevel/CommandIds.h"
#include "record/TagTable.h"
#include "replay/ReplayAgent.h"
#include "replay/ReplayDebugOutput.h"
#include "ui/common/CommandIds.h"
#include "ui/main/EngineAppFixture.h"
#include "ui/replay/ReplayConsole.h"
#include "ui/replay/ReplayController.h"
#include "ui/replay/ReplayDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace CommandId;
using job_level::ReplayMode;

namespace {

// Every node of the tree below node in preorder, as its BFS value (empty
// for a node the search did not touch).
void collectBfs(BaseNode* node, std::vector<std::string>& out)
{
    for (; node; node = node->isBranch() ? node->getRight() : nullptr) {
        std::vector<std::string> values = readTagValues(node, "BFS");
        out.push_back(values.empty() ? std::string() : values.front());
        if (node->down)
            collectBfs(node->down, out);
    }
}

std::vector<std::string> bfsValues(BaseNode* root)
{
    flushAllTags();
    std::vector<std::string> values;
    collectBfs(root, values);
    return values;
}

} // namespace

class ReplayWindowTest : public EngineAppFixture {
protected:
    job_level::ReplayAgent& agent() { return app->replay().agent(); }
    ReplayDialog& window() { return app->replay().dialog(); }
    template <class Widget> Widget& control(const char* name)
    {
        Widget* widget = window().findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
    // Waits until the replay pauses or ends.
    bool waitForPause()
    {
        return waitFor([this] { return !agent().runnable(); });
    }
    QString consoleText() { return window().console().toPlainText(); }

    // An open position: a run goes on until the search has 40 positions.
    bool startOnOpenPosition()
    {
        if (!startWithEngine({record("open.sgf", "(;GM[1]SZ[7];B[dd];W[ce];B[cc])")}))
            return false;
        bfsIni().nodeLimit = 40;
        return true;
    }

    // Records a run in the window (the replay mode of a first start is
    // LOG) and returns the log and the tree it grew.
    std::filesystem::path recordRun(std::vector<std::string>& grown)
    {
        EXPECT_EQ(agent().currentMode().id, ReplayMode::kNone);
        EXPECT_EQ(agent().targetMode().id, ReplayMode::kLog);
        EXPECT_TRUE(run(kRunJobLevel));
        EXPECT_TRUE(waitFor([this] { return !app->jobLevel().isRunning(); }));
        grown = bfsValues(document().root());
        std::vector<std::filesystem::path> logs;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "log"))
            if (entry.path().extension() == ".s3db")
                logs.push_back(entry.path());
        EXPECT_EQ(logs.size(), 1u) << "one log per run";
        return logs.empty() ? std::filesystem::path() : logs.front();
    }
};

TEST_F(ReplayWindowTest, ARecordedRunIsReplayedByStepsUntilAConditionAndToItsEnd)
{
    ASSERT_TRUE(startOnOpenPosition());
    std::vector<std::string> recorded;
    const std::filesystem::path log = recordRun(recorded);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(agent().targetMode().id, ReplayMode::kLog) << "the next run is recorded again";

    // A new record, then the log chosen for replay: its record is opened.
    document().setModified(false);
    ASSERT_TRUE(run(kNew));
    app->replay().setLogChooser(
        [&](QWidget*, const QString&, bool) { return QString::fromStdString(log.string()); });
    window().chooseMode(QStringLiteral("REPLAY"));
    EXPECT_TRUE(agent().targetMode().replays());
    EXPECT_EQ(window().modeBox().currentText(), QStringLiteral("REPLAY/UCT")) << "the log's mode";
    ASSERT_NE(document().root()->down, nullptr) << "the log's record";
    EXPECT_TRUE(hasTag(document().root(), "JLALG"));
    EXPECT_TRUE(window().playButton().isEnabled());

    // "Step" 10 in the "Replay Log" group starts the replay and pauses it
    // once row 10 is played.
    control<QComboBox>("logSteps").setEditText(QStringLiteral("10"));
    control<QPushButton>("logStep").click();
    ASSERT_TRUE(waitForPause());
    EXPECT_TRUE(agent().currentMode().replays()) << "paused, not ended";
    EXPECT_EQ(agent().currentRow().logId, 10);
    EXPECT_TRUE(app->jobLevel().isRunning());
    EXPECT_EQ(window().playButton().text(), QStringLiteral("Play"));

    // A typed condition: the third new node from here, which "Auto
    // Chg.Node" makes the current node.
    control<QCheckBox>("autoChangeNode").setChecked(true);
    window().levelBox(QStringLiteral("DEBUG")).setChecked(true);
    control<QLineEdit>("expression").setText(QStringLiteral("next(3) && $visits >= 1"));
    control<QPushButton>("expressionNext").click();
    ASSERT_TRUE(waitForPause());
    ASSERT_TRUE(agent().currentMode().replays());
    BaseNode* found = agent().lastNewNode();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(document().current(), found);
    EXPECT_GT(agent().currentRow().logId, 10);
    EXPECT_TRUE(consoleText().contains(QStringLiteral("process log: ")));
    // EDITOR_GRAB_REPLAY names a picture of the paused replay.
    if (const char* picture = std::getenv("EDITOR_GRAB_REPLAY")) {
        BaseToolDialog& tool = app->mainFrame().toolDialog(ToolWindow::Replay);
        tool.showWindow();
        tool.resize(1024, 640);
        settle();
        tool.grab().save(QString::fromUtf8(picture), "PNG");
    }

    // A condition that cannot be evaluated starts nothing.
    const std::int32_t row = agent().currentRow().logId;
    control<QLineEdit>("expression").setText(QStringLiteral("5 % 0"));
    control<QPushButton>("expressionNext").click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(agent().runnable());
    EXPECT_EQ(agent().currentRow().logId, row);

    // Play: to the end of the log, which ends the run with the tree the
    // recorded run grew.
    window().playButton().click();
    ASSERT_TRUE(waitFor([this] { return !agent().currentMode().replays() && !app->jobLevel().isRunning(); }));
    EXPECT_EQ(bfsValues(document().root()), recorded);
    EXPECT_EQ(agent().targetMode().id, ReplayMode::kLog);
    EXPECT_FALSE(window().playButton().isEnabled());
}

TEST_F(ReplayWindowTest, ReplayMctsWithLogReplaysTheLogChosen)
{
    ASSERT_TRUE(startOnOpenPosition());
    std::vector<std::string> recorded;
    const std::filesystem::path log = recordRun(recorded);
    ASSERT_FALSE(log.empty());
    document().setModified(false);
    ASSERT_TRUE(run(kNew));

    // Cancelled: nothing changes.
    app->replay().setLogChooser([](QWidget*, const QString&, bool) { return std::nullopt; });
    EXPECT_TRUE(run(kReplayRun));
    EXPECT_EQ(agent().currentMode().id, ReplayMode::kNone);
    EXPECT_EQ(document().root()->down, nullptr);

    app->replay().setLogChooser(
        [&](QWidget*, const QString&, bool) { return QString::fromStdString(log.string()); });
    EXPECT_TRUE(run(kReplayRun));
    ASSERT_TRUE(waitFor([this] { return !agent().currentMode().replays() && !app->jobLevel().isRunning(); }));
    EXPECT_EQ(bfsValues(document().root()), recorded);
}

TEST_F(ReplayWindowTest, OutputModesSwitchTheConsoleAndTheLevels)
{
    ASSERT_TRUE(start());
    job_level::ReplayDebugOutput& output = job_level::replayOutput();
    EXPECT_EQ(window().outputModeBox().currentText(), QStringLiteral("GUI"));
    EXPECT_EQ(output.console(), &window().console());
    EXPECT_TRUE(output.levelEnabled(job_level::kLevelError));
    EXPECT_TRUE(output.levelEnabled(job_level::kLevelInfo));
    EXPECT_FALSE(output.levelEnabled(job_level::kLevelDebug));

    window().chooseOutputMode(QStringLiteral("NONE"));
    EXPECT_EQ(output.console(), nullptr);
    EXPECT_FALSE(window().consoleShown());
    for (int level = job_level::kLevelError; level < job_level::kLevelCount; ++level)
        EXPECT_FALSE(output.levelEnabled(level)) << level;
    // EVENT and SEND switch their levels on again; their lines go nowhere.
    window().levelBox(QStringLiteral("EVENT")).setChecked(true);
    window().levelBox(QStringLiteral("SEND")).setChecked(true);
    EXPECT_TRUE(output.levelEnabled(job_level::kLevelEvent));
    EXPECT_TRUE(output.levelEnabled(job_level::kLevelEventSend));
    EXPECT_TRUE(output.levelEnabled(job_level::kLevelSubmitJob));
    EXPECT_FALSE(output.levelEnabled(job_level::kLevelSubmitJob + 1)) << "ARGS is off";
    EXPECT_FALSE(output.levelEnabled(job_level::kLevelAvailableWorker)) << "RECV is off";

    window().chooseOutputMode(QStringLiteral("GUI"));
    EXPECT_EQ(output.console(), &window().console());
    EXPECT_TRUE(window().consoleShown());
    EXPECT_TRUE(consoleText().contains(QStringLiteral("start logging to console ...")));
    EXPECT_EQ(replaySettingsIni().outputMode.text(), "GUI") << "kept for the next start";

    // The mode box: DISABLED takes the agent out and disables play.
    window().chooseMode(QStringLiteral("DISABLED"));
    EXPECT_EQ(agent().currentMode().id, ReplayMode::kDisabled);
    EXPECT_EQ(window().modeBox().currentText(), QStringLiteral("DISABLED"));
    EXPECT_FALSE(window().playButton().isEnabled());
    EXPECT_FALSE(control<QPushButton>("logStep").isEnabled());
    window().chooseMode(QStringLiteral("LOG"));
    EXPECT_EQ(agent().currentMode().id, ReplayMode::kNone);
    EXPECT_EQ(agent().targetMode().id, ReplayMode::kLog);
    EXPECT_TRUE(control<QPushButton>("logStep").isEnabled());
}
