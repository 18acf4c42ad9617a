/*
 * Runs a floating tool window whose rectangle lives in a settings entry. create() puts the window
 * at the stored rectangle once, and from then on every move or resize writes the new position and
 * size back. The window starts hidden. showWindow() marks it as wanted, and closing only hides it
 * and clears that mark, so the object and its content are kept.
 */
#include "ui/main/BaseToolDialog.h"

#include <QCloseEvent>
#include <QVBoxLayout>

const BaseToolDialog::Definition& BaseToolDialog::definition(ToolWindow window)
{
    // The table is indexed by the ToolWindow value, so the rows must stay in the enum's order.
    static const Definition definitions[] = {
        {"NodeInformationDialog", "Node Information Dialog", "NodeInformationDialog", 10, 10, 300, 500, true},
        {"ConsoleDialog", "Console Dialog", "ConsoleDialog", 10, 10, 300, 300, true},
        {"TagDialog", "Tag Dialog", "TagDialog", 10, 10, 300, 300, true},
        {"ReplayDialog", "Job-Level Replay Dialog", "ReplayDialog", 0, 0, 1024, 768, false},
    };
    return definitions[static_cast<int>(window)];
}

// A definition that is not a tool window gets an ordinary top-level window instead of a small one
// kept on top.
BaseToolDialog::BaseToolDialog(const Definition& definition, SettingsIni::ToolWindowRect& rect)
    : QWidget(nullptr, definition.toolWindow ? Qt::Tool | Qt::WindowStaysOnTopHint : Qt::Window)
    , definition_(definition)
    , rect_(rect)
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QString::fromLatin1(definition.className));
    setWindowTitle(QString::fromUtf8(definition.title));
    layout_->setContentsMargins(0, 0, 0, 0);
}

void BaseToolDialog::create()
{
    if (created_)
        return;
    place(rect_.left.integer(), rect_.top.integer(), rect_.width.integer(), rect_.height.integer());
    // This is set only after placing, so storeGeometry ignores any move or resize caused by the
    // placing itself. The call after it then records what the window actually took, for example a
    // stored width of 0 becoming 1.
    created_ = true;
    storeGeometry();
}

void BaseToolDialog::showWindow()
{
    shown_ = true;
    show();
    raise();
}

void BaseToolDialog::resetPlacement()
{
    place(definition_.left, definition_.top, definition_.width, definition_.height);
    storeGeometry();
}

void BaseToolDialog::place(int left, int top, int width, int height)
{
    move(left, top);
    resize(qMax(width, 1), qMax(height, 1));
}

void BaseToolDialog::setContentWidget(QWidget* content)
{
    // The old content is taken out of the layout and deleted, so a caller must not keep using it.
    if (content_) {
        layout_->removeWidget(content_);
        delete content_;
    }
    content_ = content;
    if (content_)
        layout_->addWidget(content_);
}

void BaseToolDialog::storeGeometry()
{
    if (!created_)
        return;
    const QPoint position = pos();
    rect_.left.setReal(position.x());
    rect_.top.setReal(position.y());
    rect_.width.setReal(width());
    rect_.height.setReal(height());
}

void BaseToolDialog::closeEvent(QCloseEvent* event)
{
    // Clearing the mark stops the frame from showing the window again when it is activated or
    // restored.
    shown_ = false;
    hide();
    event->accept();
}

void BaseToolDialog::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    storeGeometry();
}

void BaseToolDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    storeGeometry();
}
