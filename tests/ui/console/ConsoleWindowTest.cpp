/*
 * Tests the console box and window: writes get CR LF line ends, a full box is trimmed, text past
 * kTextLimit is dropped, the box saves to a file, and debugConsole() sends text to the current
 * output. Some text shows only after the GUI thread's event loop turns, so several tests call
 * processEvents before checking. A window is the current output while it exists.
 */
#include "ui/console/ConsoleWindow.h"

#include "base/FileIo.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string boxText(const ConsoleDebugOutput& output)
{
    return output.consoleText().toStdString();
}

TEST(ConsoleWindowTest, LineBreaksWhateverWayTheyArrive)
{
    // Each case lists the pieces passed to separate write() calls and the box text they must add
    // up to.
    struct Case {
        std::vector<std::string> writes;
        const char* text;
    };
    // A lone \r or a lone \n becomes \r\n, an existing \r\n stays one line end, and a multi-byte
    // sequence passes through whole.
    const Case cases[] = {
        {{"a", "\r\n", "b"}, "a\r\nb"},
        {{"a\r", "\nb"}, "a\r\nb"}, // one line end split over two writes
        {{"a\r", "b"}, "a\r\nb"},
        {{"a\nb\rc"}, "a\r\nb\r\nc"},
        {{"a\r\n\r\n"}, "a\r\n\r\n"},
        {{"\xE4\xB8\xAD", "\r\n"}, "\xE4\xB8\xAD\r\n"},
    };
    for (const Case& c : cases) {
        // A fresh output for each case, so a line end left open by one case cannot run into the
        // next.
        ConsoleDebugOutput output;
        for (const std::string& text : c.writes)
            output.write(text);
        EXPECT_EQ(boxText(output), c.text) << c.text;
    }
}

TEST(ConsoleWindowTest, AFullBoxLosesTenLinesBeforeTheNextWrite)
{
    ConsoleDebugOutput output;
    std::string expected;
    for (int line = 1; line <= 41; ++line) {
        output.write("line " + std::to_string(line) + "\r\n");
        if (line >= 11)
            expected += "line " + std::to_string(line) + "\r\n";
    }
    EXPECT_EQ(boxText(output), expected);

    // 40 lines and the empty last one: the next write trims again. The box
    // shows the lines once the event loop turns.
    for (int line = 42; line <= 50; ++line)
        output.write("line " + std::to_string(line) + "\r\n");
    QApplication::processEvents();
    EXPECT_EQ(output.document()->blockCount(), 41);
    output.write("x");
    QApplication::processEvents();
    EXPECT_EQ(output.document()->blockCount(), 31);
    EXPECT_EQ(output.document()->firstBlock().text(), "line 21");
    EXPECT_EQ(output.document()->lastBlock().text(), "x");
    // characterCount includes the document's final paragraph separator, so the last cursor
    // position is one less.
    EXPECT_EQ(output.textCursor().position(), output.document()->characterCount() - 1) << "scrolled to the end";
}

TEST(ConsoleWindowTest, TextBeyondTheLimitIsNotShown)
{
    ConsoleDebugOutput output;
    // Three characters of room are left, so only "bcd" of the second write fits and the text ends
    // in "abcd" at exactly the limit.
    output.write(std::string(ConsoleDebugOutput::kTextLimit - 3, 'a'));
    output.write("bcdef");
    const QString text = output.consoleText();
    EXPECT_EQ(text.size(), ConsoleDebugOutput::kTextLimit);
    EXPECT_TRUE(text.endsWith("abcd"));
}

class ConsoleFileTest : public ::testing::Test {
protected:
    TempFolder temp;
    const fs::path& folder = temp.path();
};

TEST_F(ConsoleFileTest, SavedTextEndsLinesWithReturnAndLineFeed)
{
    ConsoleWindow window;
    // The bare \n between second and third must be saved as \r\n.
    debugConsole() << "first"
                   << "\r\n"
                   << "second"
                   << "\n"
                   << "third";
    const fs::path path = folder / "console.txt";
    window.output().saveText(path.string());
    EXPECT_EQ(readWholeFile(path), std::optional<std::string>("first\r\nsecond\r\nthird"));

    window.output().clear();
    window.output().saveText(path.string());
    EXPECT_EQ(readWholeFile(path), std::optional<std::string>(""));
}

TEST_F(ConsoleFileTest, AFileThatCannotBeWrittenIsReportedOnTheConsole)
{
    ConsoleWindow window;
    debugConsole() << "kept"
                   << "\r\n";
    const fs::path path = folder / "missing" / "console.txt";
    window.output().saveText(path.string());
    EXPECT_FALSE(fs::exists(path));
    const std::string text = boxText(window.output());
    // rfind from position 0 checks that the text starts with the kept line followed by the error
    // message.
    EXPECT_EQ(text.rfind("kept\r\nCouldn't open source file: ", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST(ConsoleWindowTest, IsTheConsoleOutputWhileItExists)
{
    {
        ConsoleWindow window;
        EXPECT_EQ(debugConsole().currentOutput(), &window.output());
        debugConsole() << "shown";
        EXPECT_EQ(boxText(window.output()), "shown");
    }
    EXPECT_EQ(debugConsole().currentOutput(), nullptr);

    // An output attached later stays when the window goes.
    ConsoleDebugOutput later;
    {
        ConsoleWindow window;
        debugConsole().attachOutput(&later);
    }
    EXPECT_EQ(debugConsole().currentOutput(), &later);
    // later lives on the stack, so it must not stay current after the test returns.
    debugConsole().detachOutput();
}

TEST(ConsoleWindowTest, CtrlCOnTheWindowItselfIsWrittenToTheConsole)
{
    ConsoleWindow window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(&window, &press);
    EXPECT_EQ(boxText(window.output()), "Ctrl+C\r\n");
}

TEST(ConsoleWindowTest, WritesFromAnotherThreadArriveInOrderWithoutBlockingTheWriter)
{
    ConsoleWindow window;
    // The GUI thread waits for the writer: a write that waited for the GUI
    // thread would never finish.
    std::thread writer([] {
        for (int line = 0; line < 30; ++line)
            debugConsole() << "from thread " << std::int32_t(line) << "\r\n";
    });
    writer.join();
    // Every write has returned, yet nothing shows: the texts wait in the GUI thread's event queue.
    EXPECT_EQ(boxText(window.output()), "");
    QApplication::processEvents();
    std::string expected;
    for (int line = 0; line < 30; ++line)
        expected += "from thread " + std::to_string(line) + "\r\n";
    EXPECT_EQ(boxText(window.output()), expected);
}

TEST(ConsoleWindowTest, AWindowClosedWhileAnotherThreadWritesDropsTheRest)
{
    std::atomic<bool> running {true};
    // Held by pointer so the window can be destroyed while the writer is still running.
    auto window = std::make_unique<ConsoleWindow>();
    std::thread writer([&running] {
        while (running)
            debugConsole() << "busy"
                           << "\r\n";
    });
    QApplication::processEvents();
    window.reset();
    running = false;
    writer.join();
    // Texts posted to the destroyed window are gone with it.
    QApplication::processEvents();
    EXPECT_EQ(debugConsole().currentOutput(), nullptr);
}

} // namespace
