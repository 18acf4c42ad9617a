#pragma once

#include <QPlainTextEdit>

// A text box with its own editing keys, which win over the main window's
// shortcuts while the box has the keyboard focus:
//   Ctrl+X kCut, Ctrl+V kPaste, Ctrl+A kSelectAll (and scroll the caret
//   into view), Ctrl+C kCopy, Ctrl+Z kUndo.
// It owns its font, Arial 12 pt unless the page that creates it sets
// another. Enter inserts a line break.
class CEditExtension : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CEditExtension(QWidget* parent = nullptr);

    // The command of a key combination, 0 for none.
    static int commandForKey(int key, Qt::KeyboardModifiers modifiers);
    // Runs one of the five commands on the box.
    void runCommand(int command);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
