#pragma once

#include "record/GameTree.h"
#include "record/GoSgfParser.h"

#include <iosfwd>
#include <string>

// A record file read into a fresh tree for the command-line tools.
class RecordLoader {
public:
    // Reads the file; on failure writes why to err and returns false. A read
    // that stopped early counts as a failure too (its tree is still there).
    bool load(const std::string& path, std::ostream& err);

    BranchNode* root() const { return root_.get(); }
    const GoSgfParser& parser() const { return parser_; }

private:
    GoSgfParser parser_;
    TreeRoot root_ = createRoot();
};
