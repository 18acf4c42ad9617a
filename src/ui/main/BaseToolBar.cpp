#include "ui/main/BaseToolBar.h"

#include "ui/main/CommandRegistry.h"
#include "ui/main/CommandTexts.h"
#include "ui/main/ToolIcons.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <algorithm>

namespace {

// Swallows the tooltip of a button whose command has no tooltip text (Qt
// would show the action's text instead).
class NoToolTip : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

} // namespace

BaseToolBar::BaseToolBar(const ToolBarSpec& spec, CommandRegistry& commands, QWidget* parent)
    : QToolBar(QString::fromUtf8(spec.title), parent)
    , spec_(spec)
{
    setObjectName(QString::fromLatin1(spec.className));
    setIconSize(QSize(16, 15));
    auto* noToolTip = new NoToolTip(this);
    for (int id : spec.buttons) {
        if (id == 0) {
            addSeparator();
            continue;
        }
        auto box = std::find_if(spec.inputBoxes.begin(), spec.inputBoxes.end(),
            [id](const InputBoxSpec& b) { return b.command == id; });
        if (box != spec.inputBoxes.end()) {
            addInputBox(*box, commands);
            continue;
        }
        QAction* action = commands.action(id);
        action->setIcon(toolIcon(id));
        addAction(action);
        if (commandText(id).toolTip.isEmpty())
            widgetForAction(action)->installEventFilter(noToolTip);
    }
}

void BaseToolBar::addInputBox(const InputBoxSpec& spec, CommandRegistry& commands)
{
    auto* box = new QComboBox(this);
    box->setEditable(true);
    box->setFixedWidth(spec.width);
    box->setMaxVisibleItems(qMax(1, spec.listHeight / qMax(1, box->fontMetrics().height() + 4)));
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setEditText(QString::fromUtf8(spec.initialText));
    const CommandText text = commandText(spec.command);
    box->setToolTip(text.toolTip);
    box->setStatusTip(text.prompt);
    // The box reports a finished edit (return or leaving it) under its
    // command number, for whoever reads it.
    const int id = spec.command;
    connect(
        box->lineEdit(), &QLineEdit::editingFinished, &commands, [&commands, id] { commands.execute(id); });
    addWidget(box);
    inputBoxes_[id] = box;
}

QComboBox* BaseToolBar::inputBox(int command) const
{
    auto it = inputBoxes_.find(command);
    return it == inputBoxes_.end() ? nullptr : it->second;
}
