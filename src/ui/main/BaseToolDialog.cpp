#include "ui/main/BaseToolDialog.h"

#include <QCloseEvent>
#include <QVBoxLayout>

const BaseToolDialog::Spec& BaseToolDialog::spec(ToolWindow window)
{
    static const Spec specs[] = {
        {"NodeInformationDialog", "Node Information Dialog", "NodeInformationDialog", 10, 10, 300, 500, true},
        {"ConsoleDialog", "Console Dialog", "ConsoleDialog", 10, 10, 300, 300, true},
        {"TagDialog", "Tag Dialog", "TagDialog", 10, 10, 300, 300, true},
        {"ReplayDialog", "Job-Level Replay Dialog", "ReplayDialog", 0, 0, 1024, 768, false},
    };
    return specs[static_cast<int>(window)];
}

BaseToolDialog::BaseToolDialog(const Spec& spec, SettingsIni::ToolWindowRect& rect)
    : QWidget(nullptr, spec.toolWindow ? Qt::Tool | Qt::WindowStaysOnTopHint : Qt::Window)
    , spec_(spec)
    , rect_(rect)
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QString::fromLatin1(spec.className));
    setWindowTitle(QString::fromUtf8(spec.title));
    layout_->setContentsMargins(0, 0, 0, 0);
}

void BaseToolDialog::create()
{
    if (created_)
        return;
    place(rect_.left.integer(), rect_.top.integer(), rect_.width.integer(), rect_.height.integer());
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
    place(spec_.left, spec_.top, spec_.width, spec_.height);
    storeGeometry();
}

void BaseToolDialog::place(int left, int top, int width, int height)
{
    move(left, top);
    resize(qMax(width, 1), qMax(height, 1));
}

void BaseToolDialog::setContentWidget(QWidget* content)
{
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
