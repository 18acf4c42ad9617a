#pragma once

#include <string>

class BaseNode;

// The node that a path as "editor-cli find" prints it names: moves from the
// root, each "N:B[pd]" (number, colour, point; "B[]" a pass) or "N:-" for a
// node without a stone, separated by blanks; "(root)" for the root. At every
// fork the variation whose first node matches is taken. Null, with error
// set, when no node has that path.
BaseNode* findNodeByPath(BaseNode* root, const std::string& path, std::string& error);
