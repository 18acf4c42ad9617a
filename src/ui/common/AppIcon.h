#pragma once

#include <QIcon>

// The program's icon: a corner of a Go board with a black and a white stone,
// drawn at 16, 32 and 48 pixels.
QIcon appIcon();
