/*
 * A read-only, unwrapped text pane in a fixed-width font that collects the debug console's output.
 * write takes UTF-8 text from any thread and hands it to apply on the widget's thread. apply keeps
 * the text as a list of lines within a line limit and a character limit. showLines redraws the
 * pane once for each batch of changes.
 */
#include "ui/console/ConsoleDebugOutput.h"

#include "base/FileIo.h"

#include <QFontDatabase>
#include <QThread>
#include <algorithm>

ConsoleDebugOutput::ConsoleDebugOutput(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

ConsoleDebugOutput::~ConsoleDebugOutput()
{
    // Waits for writes in progress on other threads; what they posted is
    // dropped with this object.
    if (debugConsole().currentOutput() == this)
        debugConsole().detachOutput();
}

void ConsoleDebugOutput::write(const std::string& text)
{
    QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Calls from other threads are queued to this object's thread, where lines_ and the widget may
    // be touched. The lambda carries its own copy of the text.
    if (QThread::currentThread() == thread())
        apply(decoded);
    else
        QMetaObject::invokeMethod(
            this, [this, decoded] { apply(decoded); }, Qt::QueuedConnection);
}

void ConsoleDebugOutput::apply(const QString& written)
{
    QString text = written;
    // A "\r\n" can be split across two writes. The "\n" at the start of this write belongs to the
    // "\r" that ended the last one, which has already become a break.
    if (pendingReturn_ && text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    // An empty write leaves the pending state as it was.
    if (!written.isEmpty())
        pendingReturn_ = written.endsWith(QLatin1Char('\r'));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    bool changed = false;
    // Past kMaxLines, the oldest kTrimmedLines lines go at once. Each one takes its characters and
    // its break out of the count.
    if (lines_.size() > kMaxLines) {
        for (qsizetype line = 0; line < kTrimmedLines; ++line)
            characters_ -= lines_[line].size() + 1;
        lines_.remove(0, kTrimmedLines);
        changed = true;
    }
    // Text beyond kTextLimit is cut off; once the limit is reached, further writes add nothing.
    const qsizetype room = kTextLimit - characters_;
    if (text.size() > room)
        text.truncate(std::max<qsizetype>(room, 0));
    if (!text.isEmpty()) {
        characters_ += text.size();
        const QStringList added = text.split(QLatin1Char('\n'));
        // The first piece continues the last, unfinished line, and each "\n" starts a new line.
        lines_.last() += added.front();
        lines_.append(added.mid(1));
        changed = true;
    }
    // Many writes made before the event loop runs share one showLines call.
    if (changed && !showScheduled_) {
        showScheduled_ = true;
        QMetaObject::invokeMethod(this, &ConsoleDebugOutput::showLines, Qt::QueuedConnection);
    }
}

void ConsoleDebugOutput::showLines()
{
    showScheduled_ = false;
    setPlainText(lines_.join(QLatin1Char('\n')));
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    ensureCursorVisible();
}

QString ConsoleDebugOutput::consoleText() const
{
    return lines_.join(QStringLiteral("\r\n"));
}

void ConsoleDebugOutput::saveText(const std::string& path)
{
    const QByteArray bytes = consoleText().toUtf8();
    std::string error;
    if (!writeFileAtomically(
            path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &error))
        debugConsole() << "Couldn't open source file: " << error << "\r\n";
}

void ConsoleDebugOutput::clear()
{
    QPlainTextEdit::clear();
    // One empty line is kept, because apply appends to lines_.last().
    lines_ = QStringList {QString()};
    characters_ = 0;
    pendingReturn_ = false;
}
