#pragma once

#include "board/BoardPoint.h"
#include "record/Node.h"

#include <string>
#include <vector>

// A mark of the common SGF kind on a point of a node: TR triangle, CR
// circle, MA cross, SQ square, LB a label (its text in the record's code
// page).
struct StandardMark {
    enum Shape { Triangle, Circle, Cross, Square, Label };
    Shape shape;
    BoardPoint point;
    std::string text;
};

// The node's marks on a board of width by height, in the order TR, CR, MA,
// SQ, LB; point lists may name rectangles ("aa:cc"). Points off the board
// and values that cannot be read are left out.
std::vector<StandardMark> standardMarks(const BaseNode& node, int width, int height);
