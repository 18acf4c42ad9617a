#pragma once

#include <string>

class BaseNode;

// The node that a path as "editor-cli find" prints it names: moves from the
// root, each "N:B[pd]" (number, colour, point; "B[]" a pass) or "N:-" for a
// node without a stone, separated by blanks; "(root)" for the root. At every
// fork the variation whose first node matches is taken. Null, with error
// set, when no node has that path.
BaseNode* findNodeByPath(BaseNode* root, const std::string& path, std::string& error);

// The moves from the root down to node: "1:B[pd] 2:W[dp] 3:B[]", a node
// without a stone as "3:-"; "(root)" for the root itself and " (variation)"
// after the moves above a variation head.
std::string describePath(const BaseNode* node);
