#pragma once

#include "base/DebugConsole.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <string>

// A debug output that shows its text in a read-only box. Text written on
// another thread is posted to the box's thread and applied there in order;
// write() never waits for that thread, so a writer cannot deadlock with a
// GUI thread that waits for it or detaches the output meanwhile. On the
// box's own thread the text is applied at once to the kept lines (what
// consoleText and saveText give); the box shows them at the next turn of
// the event loop, so a burst of writes (a line per job of a search run)
// lays the box out once instead of once per write.
//
// Before each write a box of more than 40 lines loses its first 10. The box
// holds at most 1,048,576 characters; text beyond that is not shown. Written
// text is UTF-8; "\r\n", a lone "\r" and a lone "\n" each end a line, also
// when "\r" and "\n" arrive in two writes.
class ConsoleDebugOutput : public QPlainTextEdit, public DebugOutput {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 40;
    static constexpr int kTrimmedLines = 10;
    static constexpr int kTextLimit = 1048576;

    explicit ConsoleDebugOutput(QWidget* parent = nullptr);
    // Leaves the debug console first when it is the console's output.
    ~ConsoleDebugOutput() override;

    void write(const std::string& text) override;
    // Writes the box text to the file (replaced atomically), every line
    // ended by "\r\n" but the last, which has no terminator. When the file
    // cannot be written, the debug console gets "Couldn't open source file: "
    // with the reason.
    void saveText(const std::string& path) override;
    void clear() override;

    // The box text with "\r\n" line ends, as saveText writes it.
    QString consoleText() const;

private:
    void apply(const QString& text);
    // Puts the kept lines into the box and scrolls to their end.
    void showLines();

    // The box's lines as the writes so far leave them; never empty.
    QStringList lines_ {QString()};
    // The characters of lines_ with one separator between lines.
    qsizetype characters_ = 0;
    bool showScheduled_ = false;
    // The last text applied ended in "\r": a "\n" that starts the next one
    // belongs to the same line end.
    bool pendingReturn_ = false;
};
