// Run JL-MCTS while the window is logged in to a broker: the jobs go through
// the grid client to the stand-in broker jl-broker, which runs them on its
// own engine processes or hands them to the NATS workers ./test.sh starts.
#include "config/BrokerIni.h"
#include "grid/net/ChildProcess.h"
#include "joblevel/CommandIds.h"
#include "ui/common/CommandIds.h"
#include "ui/grid/FakeKeyring.h"
#include "ui/grid/JobInformationDialog.h"
#include "ui/grid/JobManagerWithDialog.h"
#include "ui/grid/LoginDialog.h"
#include "ui/main/EngineAppFixture.h"
#include "ui/tree/GoTreeView.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <cstdlib>

using namespace CommandId;

namespace {

// Where the broker runs its jobs: the arguments after "--accounts FILE", or
// nothing when that way is not available here.
struct Backend {
    const char* name;
    std::optional<std::vector<std::string>> (*arguments)();
};

const Backend kBackends[] = {
    {"OwnEngines",
        [] {
            return std::optional<std::vector<std::string>>({"--engine", EDITOR_GO_ENGINE, "--slots", "2"});
        }},
    {"NatsWorkers",
        [] {
            const char* url = std::getenv("EDITOR_TEST_NATS_URL");
            return url ? std::optional<std::vector<std::string>>({"--nats", url}) : std::nullopt;
        }},
};

class GridRunWindowTest : public EngineAppFixture, public ::testing::WithParamInterface<Backend> {
protected:
    ~GridRunWindowTest() override
    {
        app.reset();
        std::filesystem::remove(accounts);
    }

    // Connects with "Connect TARN" and logs in as alice through the login
    // dialog, as a user does.
    void connectAndLogin(int port)
    {
        brokerIni().ip = "127.0.0.1";
        brokerIni().port = port;
        app->setPasswordKeyring(std::make_unique<FakeKeyring>(keyring));
        ASSERT_TRUE(run(kConnectGrid));
        ASSERT_TRUE(waitFor([&] { return app->brokerAgent().connected(); }));
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<LoginDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->userName().setText(QStringLiteral("alice"));
            dialog->password().setText(QStringLiteral("s3cret-pw"));
            dialog->accept();
        });
        ASSERT_TRUE(run(kLoginGrid));
        ASSERT_TRUE(waitFor([&] { return app->brokerAgent().loggedIn(); }));
    }

    std::string accounts = makeAccountsFile();
    std::map<QString, QString> keyring;
};

TEST_P(GridRunWindowTest, RunJLMctsSendsItsJobsThroughTheGridAndTheTreeGrows)
{
    const std::optional<std::vector<std::string>> backend = GetParam().arguments();
    if (!backend)
        GTEST_SKIP() << "run through ./test.sh, which starts NATS and two workers";
    std::vector<std::string> arguments {"--accounts", accounts};
    arguments.insert(arguments.end(), backend->begin(), backend->end());
    BrokerProcess broker(arguments);
    ASSERT_GT(broker.port, 0);
    // No local worker could answer: whatever the tree learns came through
    // the broker.
    ASSERT_TRUE(startWithEngine({record("forced.sgf", forcedRecord())}, folder.path() / "no-such-engine"));
    connectAndLogin(broker.port);
    GoTreeView& tree = app->mainFrame().treeView();
    const int before = countItems(*tree.model());

    commands().action(kRunJobLevel)->trigger();
    ASSERT_TRUE(waitForTheRunToEnd());
    EXPECT_TRUE(app->mainFrame().statusPaneText(StatusBar::Go, 0).startsWith("JL-MCTS finished"))
        << app->mainFrame().statusPaneText(StatusBar::Go, 0).toStdString();
    EXPECT_TRUE(app->mainFrame().statusPaneText(StatusBar::Go, 0).endsWith("White wins"));
    EXPECT_GT(countItems(*tree.model()), before) << "the outline shows the moves the workers answered";
    EXPECT_TRUE(dialogs->questions.empty()) << dialogs->questions.front();

    // The job window lists every job of the run, answered ones as done.
    ASSERT_TRUE(run(kShowJobs));
    QAbstractItemModel& jobs = *app->jobManager().dialog().list().model();
    ASSERT_EQ(jobs.rowCount(), app->jobLevel().progress().jobsSubmitted);
    int done = 0;
    for (int row = 0; row < jobs.rowCount(); ++row) {
        EXPECT_TRUE(jobs.index(row, 4).data().toString().startsWith("-mode jlmcts")) << row;
        done += jobs.index(row, 1).data().toString() == "Done";
    }
    EXPECT_GT(done, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, GridRunWindowTest, ::testing::ValuesIn(kBackends),
    [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

} // namespace
