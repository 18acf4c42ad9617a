#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text of Go engine simulation logs: header lines, then one line per
// simulation of the engine's tree search.
//
// Points are given in two notations. Letter-number ("D4", "tt" for a pass):
// a column letter A-Z without I and the row counted from the bottom, so on a
// board of size N "A1" is (0, N - 1) and "A<N>" is (0, 0), the upper-left
// corner. Bracket ("B[dd]", "[tt]" a pass): SGF letters, "aa" the upper-left
// corner. Points are (x, y) from the upper left, as in the records.

struct SimulationMove {
    int x = -1;
    int y = -1;
    // The SGF property text between the braces that followed the move
    // ("C[...]ST[...]"), without the braces; empty when none followed.
    std::string annotation;

    bool isPass() const { return x == -1 && y == -1; }
};

// Moves in letter-number notation, each optionally followed by "{...}".
// White space between moves is skipped; anything else ends the list and is
// left in `rest`. A letter and number outside the board ends it as well.
std::vector<SimulationMove> parseLetterNumberMoves(
    std::string_view text, int boardSize, std::string_view* rest = nullptr);

struct ColouredMove {
    int colour = 0; // 0 black, 1 white
    int x = -1;
    int y = -1;
};
// Moves in bracket notation: spaces, ";" and "A" are skipped, "B" or "W"
// gives the colour, then "[", two letters, "]". Anything else ends the list.
std::vector<ColouredMove> parseBracketMoves(std::string_view text, int boardSize);

enum class HeaderKind { Played, PlayedSgf, Agent, STag, BoardSize, Other };

struct HeaderLine {
    HeaderKind kind = HeaderKind::Other;
    // The text after the kind's prefix.
    std::string_view text;
};
// A line of the header starts with "="; the kind is told by a prefix in any
// letter case: "==Played:", "==PlayedSgf:", "==AGENT:", "==STAG:",
// "==BoardSize:". Nothing for a line that ends the header.
std::optional<HeaderLine> classifyHeaderLine(std::string_view line);

// An annotation tag declared by "==STAG:": the identifier is the last run
// of upper-case letters before the first ">" (or the end of the text); the
// description is the trimmed text after the ">", or the identifier when
// there is none. Nothing when the text has no upper-case letter.
struct DeclaredTag {
    std::string id;
    std::string description;
};
std::optional<DeclaredTag> parseTagDeclaration(std::string_view text);

// "(" number ")" selection ":" playouts ":(" result ")". The selection is the
// colour letter of its first move ("B" black, any other letter white), an
// optional "{...}" for the position the simulations start from, and the
// selected moves; the playouts are moves or "@0" for none.
struct SimulationLine {
    int number = 0;
    int firstColour = 0; // 0 black, 1 white
    std::string startAnnotation;
    std::vector<SimulationMove> selection;
    // The playout part as it stands ("@0" when there were no playouts).
    std::string playouts;
    std::string result;
};
// Nothing when the line does not have that form or names a point off the board.
std::optional<SimulationLine> parseSimulationLine(std::string_view line, int boardSize);

// The win rule: for the agent "fuego" (any letter case) the result read as
// an integer is above 0; for other agents the result read as a number is
// above 0.5.
bool isWinningResult(std::string_view agent, std::string_view result);
