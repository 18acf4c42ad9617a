#include "ui/panes/CEditExtension.h"

#include "ui/common/CommandIds.h"

#include <QKeyEvent>

CEditExtension::CEditExtension(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setFont(QFont(QStringLiteral("Arial"), 12));
    // Commentary and chat come as long lines: they wrap at the box's width
    // (only the shown lines; the text keeps its line breaks).
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

int CEditExtension::commandForKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Control alone: Ctrl+Shift+Z and the like are not these commands.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return 0;
    switch (key) {
    case Qt::Key_X:
        return CommandId::kCut;
    case Qt::Key_V:
        return CommandId::kPaste;
    case Qt::Key_A:
        return CommandId::kSelectAll;
    case Qt::Key_C:
        return CommandId::kCopy;
    case Qt::Key_Z:
        return CommandId::kUndo;
    default:
        return 0;
    }
}

void CEditExtension::runCommand(int command)
{
    const bool changesText
        = command == CommandId::kCut || command == CommandId::kPaste || command == CommandId::kUndo;
    if (changesText && isReadOnly())
        return;
    switch (command) {
    case CommandId::kCut:
        cut();
        break;
    case CommandId::kPaste:
        paste();
        break;
    case CommandId::kSelectAll:
        selectAll();
        ensureCursorVisible();
        break;
    case CommandId::kCopy:
        copy();
        break;
    case CommandId::kUndo:
        undo();
        break;
    default:
        break;
    }
}

bool CEditExtension::event(QEvent* event)
{
    // Claiming the keys here keeps the main window's shortcuts for the same
    // keys from taking them while the box has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (commandForKey(key->key(), key->modifiers())) {
            event->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void CEditExtension::keyPressEvent(QKeyEvent* event)
{
    if (const int command = commandForKey(event->key(), event->modifiers())) {
        runCommand(command);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
