#pragma once

#include "ui/console/ConsoleDebugOutput.h"

#include <QWidget>

// The content of the console tool window: the debug console's text in a
// box that fills the window. From construction to destruction it is the
// debug console's output (unless another output is attached later). The
// box's context menu offers "Save Text..." and "Clear"; Ctrl+C while the
// window itself has the focus writes "Ctrl+C" to the console.
//
// Plug in: hand a new ConsoleWindow to the console tool window
// (BaseToolDialog::setContentWidget) when the main window is created.
class ConsoleWindow : public QWidget {
    Q_OBJECT
public:
    explicit ConsoleWindow(QWidget* parent = nullptr);

    ConsoleDebugOutput& output() const { return *output_; }
    // Asks for a file name and saves the text there.
    void saveTextAs();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showMenu(const QPoint& position);

    // Owned through Qt parenthood.
    ConsoleDebugOutput* output_;
};
