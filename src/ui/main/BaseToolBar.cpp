/*
 * Builds a tool bar by walking the definition's button list in order. A zero is a separator, a
 * command with an input box definition becomes an editable combo box, and any other command adds
 * the registry's action with its drawn icon. The boxes are kept by command number so the frame can
 * read their text later.
 */
#include "ui/main/BaseToolBar.h"

#include "ui/main/CommandRegistry.h"
#include "ui/main/CommandTexts.h"
#include "ui/main/ToolIcons.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

BaseToolBar::BaseToolBar(const ToolBarDefinition& definition, CommandRegistry& commands, QWidget* parent)
    : QToolBar(QString::fromUtf8(definition.title), parent)
    , definition_(definition)
{
    setObjectName(QString::fromLatin1(definition.className));
    setIconSize(QSize(16, 15));
    for (int id : definition.buttons) {
        if (id == 0) {
            addSeparator();
            continue;
        }
        auto box = std::find_if(definition.inputBoxes.begin(), definition.inputBoxes.end(),
            [id](const InputBoxDefinition& b) { return b.command == id; });
        if (box != definition.inputBoxes.end()) {
            addInputBox(*box, commands);
            continue;
        }
        // The action is the registry's own, so the icon set here also shows wherever else that
        // action appears.
        QAction* action = commands.action(id);
        action->setIcon(toolIcon(id));
        addAction(action);
    }
}

void BaseToolBar::addInputBox(const InputBoxDefinition& definition, CommandRegistry& commands)
{
    auto* box = new QComboBox(this);
    box->setEditable(true);
    box->setFixedWidth(definition.width);
    // The rows shown at once are the list height divided by a line (font height plus four), and at
    // least one. A 200-pixel list with a 16-pixel font gives 200 / 20 = 10.
    box->setMaxVisibleItems(qMax(1, definition.listHeight / qMax(1, box->fontMetrics().height() + 4)));
    // Typed text stays in the edit field and is not added to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setEditText(QString::fromUtf8(definition.initialText));
    const CommandText text = commandText(definition.command);
    box->setToolTip(text.toolTip);
    box->setStatusTip(text.prompt);
    // The box reports a finished edit (return or leaving it) under its
    // command number, for whoever reads it.
    const int id = definition.command;
    // The registry is the connection's context, so the connection ends when the registry is
    // destroyed.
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
