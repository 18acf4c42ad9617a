/*
 * Two player colours, with the opponent of each and the letter B or W used in move text.
 */
#pragma once

#include <cstdint>

namespace go_engine {

enum class Colour : std::uint8_t { Black = 0, White = 1 };

inline constexpr Colour opponent(Colour colour)
{
    return colour == Colour::Black ? Colour::White : Colour::Black;
}

inline constexpr char colourLetter(Colour colour)
{
    return colour == Colour::Black ? 'B' : 'W';
}

} // namespace go_engine
