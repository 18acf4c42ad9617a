/*
 * Builds the console tool window around one ConsoleDebugOutput that it creates as a child,
 * attaches to the debug console at construction and stretches over the whole window on every
 * resize. A right-click on the box opens the box's own standard context menu with saving and
 * clearing added. Ctrl+C pressed while the window itself has the focus is written to the console
 * and stops there, and every other key goes on to QWidget.
 */
#include "ui/console/ConsoleWindow.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>

ConsoleWindow::ConsoleWindow(QWidget* parent)
    : QWidget(parent)
    , output_(new ConsoleDebugOutput(this))
{
    setFocusPolicy(Qt::ClickFocus);
    // This geometry holds only until the first resize event, which makes the box fill the window.
    output_->setGeometry(10, 10, 290, 270);
    output_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(output_, &QWidget::customContextMenuRequested, this, &ConsoleWindow::showMenu);
    debugConsole().attachOutput(output_);
}

void ConsoleWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    output_->setGeometry(0, 0, width(), height());
}

void ConsoleWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier)) {
        debugConsole() << "Ctrl+C"
                       << "\r\n";
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ConsoleWindow::showMenu(const QPoint& position)
{
    QMenu* menu = output_->createStandardContextMenu(position);
    // popup() returns at once, so the menu deletes itself when it closes and a new one is built on
    // each right-click.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Save Text..."), this, &ConsoleWindow::saveTextAs);
    // Passing output_ as the context object ties this connection to the box's lifetime.
    menu->addAction(QStringLiteral("Clear"), output_, [this] { output_->clear(); });
    // The request position is in viewport coordinates, so it is mapped from the viewport to place
    // the menu under the cursor.
    menu->popup(output_->viewport()->mapToGlobal(position));
}

void ConsoleWindow::saveTextAs()
{
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save Text"), QString(), QStringLiteral("Text files (*.txt);;All files (*)"));
    // An empty path means the dialog was cancelled, and nothing is saved.
    if (!path.isEmpty())
        output_->saveText(path.toStdString());
}
