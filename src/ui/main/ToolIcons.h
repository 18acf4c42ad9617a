#pragma once

#include <QIcon>

// The 16 by 15 pixel picture of a tool-bar button, drawn for its command.
QIcon toolIcon(int id);
