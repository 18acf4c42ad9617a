// Hand-made job lines: parsing, submitting bottom line first, following the
// job's state and messages, input and abort only while the job runs.
#include "grid/JobManager.h"
#include "ui/grid/JobCommandLine.h"
#include "ui/grid/JobCommandManagerDialog.h"
#include "ui/grid/RecordingOperations.h"
#include "ui/main/AppFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// What a user's double-click delivers: a click, then the double-click.
void doubleClick(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position)
{
    QTest::mouseClick(widget, button, modifiers, position);
    QTest::mouseDClick(widget, button, modifiers, position);
}

using tarn::client::kJobDoing;
using tarn::client::kJobSubmitDone;

TEST(JobCommandLineText, FieldsPrioritiesAndFormatErrors)
{
    // Each line maps to its fields joined by "|" (name, version, priority, argument) or to the
    // error text. Runs of spaces split the first three fields, but the argument keeps its inner
    // spaces, as "a  b" shows. A priority of 0, below 0 or not a number is refused.
    const std::pair<const char*, const char*> cases[] = {
        {"gnugo 3.8 3 --mode gtp", "gnugo|3.8|3|--mode gtp"},
        {"gnugo  3.8 3   a  b", "gnugo|3.8|3|a  b"},
        {"prog v1 2", "prog|v1|2|"},
        {"prog v1", "wrong format: [prog v1]"},
        {"prog v1 0 x", "priority error!"},
        {"prog v1 -2 x", "priority error!"},
        {"prog v1 high x", "priority error!"},
    };
    for (const auto& [line, expected] : cases) {
        const auto parsed = parseJobCommandLine(line);
        std::string text;
        // parseJobCommandLine returns either a JobDescription or an error string.
        if (const auto* job = std::get_if<tarn::client::JobDescription>(&parsed)) {
            text = job->appName + "|" + job->appVersion + "|" + std::to_string(job->priority) + "|"
                + job->argument;
            // Every parsed line asks for one core and is not abortable.
            EXPECT_EQ(job->cores, 1);
            EXPECT_FALSE(job->abortable);
        } else {
            text = std::get<std::string>(parsed);
        }
        EXPECT_EQ(text, expected) << line;
    }
    EXPECT_STREQ(jobCommandStateText(3), "Job Doing");
    // A state number without a label gives "unknown".
    EXPECT_STREQ(jobCommandStateText(9), "unknown");
}

class JobCommandTest : public ::testing::Test {
protected:
    // Column 4 of the manager's list holds the job's status text.
    QString status(int row) { return manager.list().item(row, 4)->text(); }

    RecordingOperations operations;
    FakeFrameDialogs dialogs;
    // Declared after operations and dialogs, which it takes by reference, so both exist before it
    // is built.
    JobCommandManagerDialog manager {operations, dialogs};
};

TEST_F(JobCommandTest, LinesAreSubmittedBottomFirstAndBadLinesSaySo)
{
    // The blank line is skipped without a message, while "bad line" and the priority-0 line each
    // raise an error.
    manager.submitLines(QStringLiteral("gnugo 3.8 3 --mode gtp\r\n\r\nbad line\nprog 1 0 x\nprog 1 2 a b\n"));
    // Lines go in from the bottom up, so "prog 1 2 a b" gets job id 1 from RecordingOperations,
    // and the errors are reported in the same bottom-up order.
    EXPECT_EQ(operations.calls,
        (std::vector<std::string> {
            "submit prog|1|2|a b|1|not abortable", "submit gnugo|3.8|3|--mode gtp|1|not abortable"}));
    EXPECT_EQ(dialogs.questions,
        (std::vector<std::string> {"Error: priority error!", "Error: wrong format: [bad line]"}));
    ASSERT_EQ(manager.list().rowCount(), 2);
    EXPECT_EQ(manager.list().item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(manager.list().item(0, 1)->text(), QStringLiteral("prog"));
    EXPECT_EQ(manager.list().item(0, 5)->text(), QStringLiteral("a b"));
    EXPECT_EQ(status(1), QStringLiteral("Waiting..."));
}

TEST_F(JobCommandTest, TheWindowFollowsTheJobAndTalksToItOnlyWhileItRuns)
{
    manager.submitLines(QStringLiteral("gnugo 3.8 3 --mode gtp"));
    operations.calls.clear();
    manager.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&manager));
    doubleClick(manager.list().viewport(), Qt::LeftButton, {},
        manager.list().visualRect(manager.list().model()->index(0, 1)).center());
    JobCommandLineDialog* window = manager.commandLine(1);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("--Job 1-- Status: [Waiting...]"));

    // Before the job runs, typing and "Abort Job" do nothing.
    window->input().setText(QStringLiteral("genmove b"));
    QTest::keyClick(&window->input(), Qt::Key_Return);
    window->abortButton().click();
    // The typed text stays in the input and is only sent once the job runs and Return is pressed
    // again.
    EXPECT_TRUE(operations.calls.empty());

    manager.jobStateChanged(1, kJobSubmitDone);
    manager.jobStateChanged(1, kJobDoing);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("--Job 1-- Status: [Job Doing]"));
    EXPECT_EQ(status(0), QStringLiteral("Job Doing"));
    // Messages arrive in pieces: bare \n ends become \r\n in the window's text, and the message
    // for job 99 is not shown.
    manager.jobMessage(1, "= ");
    manager.jobMessage(1, "ready\n");
    manager.jobMessage(1, "done\r\n");
    manager.jobMessage(99, "not ours\n");
    QTest::keyClick(&window->input(), Qt::Key_Return);
    // The sent input is the typed line with CR LF and one more line feed.
    EXPECT_EQ(operations.calls, (std::vector<std::string> {"input 1 genmove b\r\n\n"}));
    EXPECT_TRUE(window->input().text().isEmpty());
    // The typed command is echoed into the window after the job's output.
    EXPECT_EQ(window->text(), "= \r\nready\r\ndone\r\ngenmove b\r\n");
    EXPECT_EQ(window->output().toPlainText(), QStringLiteral("= \nready\ndone\ngenmove b\n"));

    // Abort sends the operation, hides the window and sets the list's status itself.
    window->abortButton().click();
    EXPECT_EQ(operations.calls.back(), "abort 1");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(status(0), QStringLiteral("Job Abort"));
    // The broker's later word does not bring an aborted job back.
    manager.jobStateChanged(1, kJobDoing);
    EXPECT_EQ(status(0), QStringLiteral("Job Abort"));
}

} // namespace

// The program passes the grid client's job messages and states to the window.
class JobCommandWiringTest : public AppFixture { };

TEST_F(JobCommandWiringTest, MessagesAndStatesOfTheGridClientReachTheWindow)
{
    ASSERT_TRUE(start());
    JobCommandManagerDialog& manager = app->jobCommandManager();
    manager.submitLines(QStringLiteral("gnugo 3.8 3 --mode gtp"));
    ASSERT_EQ(manager.list().rowCount(), 1);
    // The id is read from the list because the real grid client chose it.
    const std::int32_t jobId = manager.list().item(0, 0)->text().toInt();
    EditorBrokerAgent& agent = app->brokerAgent();
    // These callbacks follow a job from submission to its first message. The manager dialog must
    // show the state, and the message with CR LF.
    agent.onJobSubmitted(jobId, "001", "");
    agent.onJobAssigned(jobId);
    agent.onJobDoing(jobId, 2);
    agent.onJobMessage(jobId, 2, "gnugo", "3.8", "= C3\n");
    EXPECT_EQ(manager.list().item(0, 4)->text(), QStringLiteral("Job Doing"));
    EXPECT_EQ(manager.commandLine(jobId)->text(), "= C3\r\n");
    agent.onJobDone(jobId, 2, "1", "1", "0");
    EXPECT_EQ(manager.list().item(0, 4)->text(), QStringLiteral("Job Finish"));
}
