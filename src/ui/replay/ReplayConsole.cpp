/*
 * Shows replay output as a bounded, read-only log and can save it to a file. write decodes UTF-8,
 * turns every line end into a line feed and keeps the view at the bottom only when it was there.
 * pendingReturn_ carries a trailing carriage return from one write to the next, and clear resets
 * it.
 */
#include "ui/replay/ReplayConsole.h"

#include "base/FileIo.h"

#include <QFont>
#include <QScrollBar>
#include <QTextCursor>

ReplayConsole::ReplayConsole(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("ReplayConsole"));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setMaximumBlockCount(kMaxLines);
    QFont font(QStringLiteral("Consolas"), 10);
    font.setStyleHint(QFont::Monospace);
    setFont(font);
}

void ReplayConsole::write(const std::string& text)
{
    QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // A carriage return that ended the last write already ended the line, so a line feed opening
    // this one is dropped: "abc" plus CR, then LF plus "def", give one line break.
    if (pendingReturn_ && decoded.startsWith(QLatin1Char('\n')))
        decoded.remove(0, 1);
    pendingReturn_ = decoded.endsWith(QLatin1Char('\r'));
    decoded.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    decoded.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A write that was only that line feed adds nothing.
    if (decoded.isEmpty())
        return;
    QScrollBar* bar = verticalScrollBar();
    // Scrolls along only when the view was already at the bottom, so a user reading earlier output
    // keeps their place.
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(decoded);
    if (atEnd)
        bar->setValue(bar->maximum());
}

void ReplayConsole::saveText(const std::string& path)
{
    QString text = toPlainText();
    // Saved as UTF-8 with CR LF line ends; a failed write is only logged.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    std::string error;
    const QByteArray bytes = text.toUtf8();
    if (!writeFileAtomically(
            path, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), &error))
        debugConsole() << "Couldn't open source file: " << error << "\r\n";
}

void ReplayConsole::clear()
{
    QPlainTextEdit::clear();
    pendingReturn_ = false;
}
