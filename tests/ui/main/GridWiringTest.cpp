// The grid client in the program: the grid log opened at start, the socket
// layer's failure, and the connect command.
#include "base/FileIo.h"
#include "config/BrokerIni.h"
#include "grid/GridLog.h"
#include "support/ListeningPort.h"
#include "ui/common/CommandIds.h"
#include "ui/main/AppFixture.h"

#include <QElapsedTimer>

namespace {

using CommandId::kConnectGrid;

// Each test runs with the fixture's temporary folder as the working folder, which is where the log
// file opened at start is read from.
class GridWiringTest : public AppFixture {
protected:
    GridWiringTest() { std::filesystem::current_path(folder.path()); }
    // Tears down in reverse: the program first, then the shared grid log it wrote to, then the
    // working folder the constructor changed.
    ~GridWiringTest() override
    {
        app.reset();
        tarn::common::gridLog().close();
        std::filesystem::current_path(startFolder);
    }

    // Builds the program with a socket-availability function that returns the given value, so a
    // test can make socket setup fail.
    bool startWithSockets(bool available)
    {
        auto fake = std::make_unique<FakeFrameDialogs>();
        // The raw pointer is taken before ownership moves into the program, so tests can still
        // read the questions the fake dialogs were asked.
        dialogs = fake.get();
        app = std::make_unique<CEditorApp>(std::move(fake), [available] { return available; });
        return app->initInstance({QStringLiteral("editor")});
    }

    // The checked state of the connect command is what the tests treat as being connected.
    bool checked() { return commands().state(kConnectGrid).checked; }

    // Lets the loop run until done() or a few seconds have passed.
    static bool processUntil(const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        // Each pass waits at most 20 ms for events, and the loop stops after about 5000 ms. The
        // final call to done() reports the state at that point, not a stale one.
        while (!done() && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    // Member initialisers run before the constructor body, so this captures the folder from before
    // the change to the temporary one.
    std::filesystem::path startFolder = std::filesystem::current_path();
};

TEST_F(GridWiringTest, TheGridLogStartsEmptyInTheWorkingFolder)
{
    // Stale text is written first so the test shows that the file is emptied at start, not
    // appended to.
    ASSERT_TRUE(writeFileAtomically(folder.path() / "Editorlog.txt", "left from an earlier run\r\n"));
    ASSERT_TRUE(start());
    tarn::common::gridLogWrite(3, "event", "started");
    std::string text = readWholeFile(folder.path() / "Editorlog.txt").value_or("");
    EXPECT_EQ(text.find("earlier run"), std::string::npos);
    EXPECT_NE(text.find("[event]"), std::string::npos);
}

TEST_F(GridWiringTest, ConnectIsCheckedWhileConnectedAndDisconnectsWhenRunAgain)
{
    // The broker settings are pointed at a local listening port before start, so the connect
    // command has somewhere to reach.
    ListeningPort broker;
    brokerIni().ip = "127.0.0.1";
    brokerIni().port = broker.port();
    ASSERT_TRUE(start());
    EXPECT_FALSE(checked());
    EXPECT_TRUE(run(kConnectGrid));
    EXPECT_TRUE(processUntil([&] { return checked(); }));
    // Running the command while connected disconnects, and the checked mark clears.
    EXPECT_TRUE(run(kConnectGrid));
    EXPECT_TRUE(processUntil([&] { return !checked(); }));
    // And it connects again.
    EXPECT_TRUE(run(kConnectGrid));
    EXPECT_TRUE(processUntil([&] { return checked(); }));
    // A full connect, disconnect and reconnect cycle asks the user nothing.
    EXPECT_TRUE(dialogs->questions.empty());
}

TEST_F(GridWiringTest, ABrokerIniWithoutAnAddressConnectsNowhere)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(run(kConnectGrid));
    // A plain settle is enough here because nothing is expected to change.
    settle();
    EXPECT_FALSE(checked());
}

TEST_F(GridWiringTest, WithoutSocketsTheProgramSaysSoOnceStartsAndCannotConnect)
{
    ListeningPort broker;
    brokerIni().ip = "127.0.0.1";
    brokerIni().port = broker.port();
    // The availability function returns false, which is what triggers the single startup question
    // checked next.
    ASSERT_TRUE(startWithSockets(false));
    EXPECT_EQ(dialogs->questions, (std::vector<std::string> {"Editor: Failed to Initialize Sockets"}));
    EXPECT_TRUE(app->mainFrame().isVisible());
    EXPECT_TRUE(run(kConnectGrid));
    settle();
    EXPECT_FALSE(checked());
    // Trying to connect without sockets asks nothing further.
    EXPECT_EQ(dialogs->questions.size(), 1u);
}

} // namespace

namespace {

TEST_F(GridWiringTest, TheMiddlewareRunsItsJobsThroughTheGridClientAndHearsFromIt)
{
    ASSERT_TRUE(start());
    // After start, the middleware and the broker agent point at each other: jobs go out through
    // the agent and its events come back to the middleware.
    EXPECT_EQ(app->middleware().jobOperations(), &app->brokerAgent());
    EXPECT_EQ(app->brokerAgent().eventListener(), &app->middleware());
}

} // namespace
