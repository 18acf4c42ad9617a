#pragma once

#include <QString>

// The texts of a command: its menu item, its tool-bar tooltip and the prompt
// shown in the status line while the pointer rests on it.
struct CommandText {
    QString menu;
    QString toolTip;
    QString prompt;
};

// Empty texts for numbers without any.
CommandText commandText(int id);
