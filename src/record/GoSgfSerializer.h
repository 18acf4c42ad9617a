#pragma once

#include "record/BaseSerializer.h"

// Go moves: "B" or "W" (or "?" for another colour) with the point in upper
// case letters ("B[PD]"), and a pass as "B[]".
class GoSgfSerializer : public BaseSerializer {
public:
    GoSgfSerializer()
        : BaseSerializer(1)
    {
    }
    void writeMove(std::string& text, const MoveNode* move) const override;
};
