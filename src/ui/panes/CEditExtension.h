#pragma once

#include <QPlainTextEdit>

// A text box with its own editing keys, which win over the main window's
// shortcuts while the box has the keyboard focus:
//   Ctrl+X 57635 cut, Ctrl+V 57637 paste, Ctrl+A 57642 select all (and
//   scroll the caret into view), Ctrl+C 57634 copy, Ctrl+Z 57643 undo.
// It owns its font, Arial 12 pt unless the page that creates it sets
// another. Enter inserts a line break.
class CEditExtension : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kCut = 57635;
    static constexpr int kPaste = 57637;
    static constexpr int kSelectAll = 57642;
    static constexpr int kCopy = 57634;
    static constexpr int kUndo = 57643;

    explicit CEditExtension(QWidget* parent = nullptr);

    // The command of a key combination, 0 for none.
    static int commandForKey(int key, Qt::KeyboardModifiers modifiers);
    // Runs one of the five commands on the box.
    void runCommand(int command);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
