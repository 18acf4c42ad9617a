#pragma once

#include "ui/main/Showable.h"
#include "ui/main/ToolBarDefinitions.h"

#include <QToolBar>
#include <map>

class CommandRegistry;
class QComboBox;

// A dockable tool bar built from its definition: one button per command (the
// registry's action, with a drawn picture), separators, and editable
// drop-down boxes in the slots of the input commands.
class BaseToolBar : public QToolBar, public Showable {
    Q_OBJECT
public:
    BaseToolBar(const ToolBarDefinition& definition, CommandRegistry& commands, QWidget* parent);

    const ToolBarDefinition& definition() const { return definition_; }
    // The box in the slot of that command, or null.
    QComboBox* inputBox(int command) const;

    void toggleVisible() override { setHidden(!isHidden()); }
    bool isVisible() const override { return !isHidden(); }

private:
    void addInputBox(const InputBoxDefinition& box, CommandRegistry& commands);

    const ToolBarDefinition& definition_;
    std::map<int, QComboBox*> inputBoxes_;
};
