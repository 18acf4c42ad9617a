#pragma once

#include <vector>

// An editable drop-down box that takes the place of one button.
struct InputBoxDefinition {
    int command;
    int width; // pixels
    int listHeight; // pixels of the dropped-down list
    const char* initialText;
};

// One tool bar: its class name (which keys its saved layout), title,
// registered name and group, and its buttons in order, 0 for a separator.
struct ToolBarDefinition {
    const char* className;
    const char* title;
    const char* name;
    const char* group;
    std::vector<int> buttons;
    std::vector<InputBoxDefinition> inputBoxes;
};

// The bars every frame creates, in creation order.
const std::vector<ToolBarDefinition>& baseToolBarDefinitions();

// The bars the Go frame adds: "go" and "mcts" before its status bar, "show" after it.
const ToolBarDefinition& goToolBarDefinition();
const ToolBarDefinition& mctsToolBarDefinition();
const ToolBarDefinition& showToolBarDefinition();
