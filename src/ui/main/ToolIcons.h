#pragma once

#include <QIcon>

// The picture of a tool-bar button: for standard actions (files, moving
// through the record, delete, resume and pause) the desktop icon theme's,
// otherwise, and where the theme has none, a 16 by 15 pixel picture drawn
// for its command.
QIcon toolIcon(int id);
