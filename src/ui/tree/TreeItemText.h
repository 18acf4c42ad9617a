#pragma once

#include "base/CodePage.h"
#include "record/Node.h"

#include <QString>

// The text of a node's item in the tree view:
//   the root                "Root"
//   a variation head        "Branch", then " " + its first GO value if any
//   a move                  the point as the board view labels it (column
//                           letter without "I", row counted from the
//                           bottom), colour and SGF point, as
//                           "D 4 --- B[DP]" for black at x = 3, y = 15 on
//                           19 x 19, then " " + its first GO value if any
//   a pass                  "Pass --- B[]" (and the GO value)
//   a point off the board   "Off board --- B" (and the GO value)
//   a node without a stone  "SetupNode"
// In the SGF point a coordinate v < 26 shows as the letter 'A' + v; larger
// ones continue with the characters from '1' (v = 26) on. GO values are
// decoded from the record's code page.
QString treeItemText(const BaseNode* node, CodePage codePage, int boardSize);

// The icon number of a node's item: 0 an open variation (and the root),
// 1 a folded variation or a node without a stone, 2 a black move, 3 a
// white move.
int treeItemIcon(const BaseNode* node, bool open);
