#include "ui/console/ConsoleDebugOutput.h"

#include "base/FileIo.h"

#include <QFontDatabase>
#include <QTextBlock>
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
    if (QThread::currentThread() == thread())
        apply(decoded);
    else
        QMetaObject::invokeMethod(
            this, [this, decoded] { apply(decoded); }, Qt::QueuedConnection);
}

void ConsoleDebugOutput::apply(const QString& written)
{
    QString text = written;
    if (pendingReturn_ && text.startsWith(QLatin1Char('\n')))
        text.remove(0, 1);
    if (!written.isEmpty())
        pendingReturn_ = written.endsWith(QLatin1Char('\r'));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QTextDocument* box = document();
    if (box->blockCount() > kMaxLines) {
        QTextCursor head(box);
        head.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, kTrimmedLines);
        head.removeSelectedText();
    }
    // characterCount() counts the final paragraph separator.
    const qsizetype room = kTextLimit - (box->characterCount() - 1);
    if (text.size() > room)
        text.truncate(std::max<qsizetype>(room, 0));
    if (text.isEmpty())
        return;
    QTextCursor end(box);
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    setTextCursor(end);
    ensureCursorVisible();
}

QString ConsoleDebugOutput::consoleText() const
{
    QStringList lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines.join(QStringLiteral("\r\n"));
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
    pendingReturn_ = false;
}
