#pragma once

#include "document/BaseMergeTagAndComment.h"

// The target keeps what it has: a tag of the source that the target lacks
// is copied with all its values, a tag both have keeps the target's values.
// The source's comment is added on a line of its own unless the target's
// comment already holds it as whole lines, so merging the same tree again
// changes nothing.
class TrunkMajorMergeTagAndComment : public BaseMergeTagAndComment {
public:
    void merge(BaseNode* target, BaseNode* source) override;
};

// Whether text holds part as whole lines ("\n"-separated).
bool containsLines(std::string_view text, std::string_view part);
