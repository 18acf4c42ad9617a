#pragma once

#include "Bitboard.h"

#include <optional>
#include <string>
#include <string_view>

// Points as the job texts write them: two letters, column then row, 'A' for
// 0 (upper or lower case is read; upper case is written), "@@" for the pass.
// The empty text "" is read as a pass too, as in SGF.
namespace go_engine {

// The point (0..48) or kPassPoint for the text between "[" and "]";
// nullopt when it is neither a point of the 7 x 7 board nor a pass.
std::optional<int> parsePoint(std::string_view letters);

// "DD" for (3, 3), "@@" for kPassPoint.
std::string pointLetters(int point);

} // namespace go_engine
