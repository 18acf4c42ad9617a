#pragma once

#include "record/GoSgfParser.h"

#include <iosfwd>
#include <string>

// A record file read into a fresh tree for the command-line tools.
class RecordLoader {
public:
    RecordLoader();
    ~RecordLoader();
    RecordLoader(const RecordLoader&) = delete;
    RecordLoader& operator=(const RecordLoader&) = delete;

    // Reads the file; on failure writes why to err and returns false. A read
    // that stopped early counts as a failure too (its tree is still there).
    bool load(const std::string& path, std::ostream& err);

    BranchNode* root() const { return root_; }
    const GoSgfParser& parser() const { return parser_; }

private:
    GoSgfParser parser_;
    BranchNode* root_;
};
