#pragma once

#include <vector>

// An editable drop-down box that takes the place of one button.
struct InputBoxSpec {
    int command;
    int width; // pixels
    int listHeight; // pixels of the dropped-down list
    const char* initialText;
};

// One tool bar: its class name (which keys its saved layout), title,
// registered name and group, and its buttons in order, 0 for a separator.
struct ToolBarSpec {
    const char* className;
    const char* title;
    const char* name;
    const char* group;
    std::vector<int> buttons;
    std::vector<InputBoxSpec> inputBoxes;
};

// The bars every frame creates, in creation order.
const std::vector<ToolBarSpec>& baseToolBarSpecs();

// The bars the Go frame adds: "go" and "mcts" before its status bar, "show" after it.
const ToolBarSpec& goToolBarSpec();
const ToolBarSpec& mctsToolBarSpec();
const ToolBarSpec& showToolBarSpec();
