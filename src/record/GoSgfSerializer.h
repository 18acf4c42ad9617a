#pragma once

#include "record/BaseSerializer.h"

// Go moves: "B" or "W" (or "?" for another colour) with the point as files
// name it (lower case, "B[pd]"; FF[4]'s upper case past the 26th line), and a
// pass as "B[]".
class GoSgfSerializer : public BaseSerializer {
public:
    // The Go engine of the job-level search reads its job argument with
    // points in upper case ("PATH=;B[DD];W[CE]"); that serializer writes them
    // so. Files never do: other programs read upper case as lines 27-52.
    enum class PointLetters { File, Engine };

    explicit GoSgfSerializer(PointLetters letters = PointLetters::File)
        : BaseSerializer(1)
        , letters_(letters)
    {
    }
    void writeMove(std::string& text, const MoveNode* move) const override;
    void appendMoveProperty(std::string& text, const MoveNode* move) const override;

private:
    PointLetters letters_;
};
