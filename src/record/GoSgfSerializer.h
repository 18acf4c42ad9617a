#pragma once

#include "record/BaseSerializer.h"

// Go moves: "B" or "W" (or "?" for another colour) with the point as files
// name it (lower case, "B[pd]"; FF[4]'s upper case past the 26th line), and a
// pass as "B[]".
class GoSgfSerializer : public BaseSerializer {
public:
    GoSgfSerializer()
        : BaseSerializer(1)
    {
    }
    void writeMove(std::string& text, const MoveNode* move) const override;
};
