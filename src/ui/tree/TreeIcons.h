#pragma once

#include <QIcon>
#include <array>

// Draws the four 19 x 19 pictures of the tree view's items, indexed by icon
// number: 0 an open variation, 1 a folded variation or a node without a
// stone, 2 a black move, 3 a white move. Needs a QGuiApplication.
std::array<QIcon, 4> makeTreeIcons();
