/*
 * Parses simulation-log text by slicing string_views, copying only when a field is stored.
 * parseSimulationLine splits a line at the ":" positions found by partEnd, which uses
 * braceGroupLength to step over "{...}" annotation groups so that colons inside SGF values do not
 * split it. The selection goes to parseLetterNumberMoves, and its leftover text must be blank.
 * classifyHeaderLine and parseTagDeclaration read header lines, parseBracketMoves reads SGF-style
 * move lists, and isWinningResult applies a per-agent threshold to a result.
 */
#include "document/simulation/SimulationLogText.h"

#include "base/Numbers.h"

#include <cctype>

namespace {

// An ASCII case-insensitive prefix test; the unsigned char casts keep tolower defined for bytes
// above 127.
bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i]))
            != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Only the view is narrowed, so the result is valid only as long as the text it views.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The length of the "{...}" group at the start of text, "}" included;
// brackets of SGF values inside it (with their "\" escapes) are skipped, so
// a "}" or ":" in a value does not end the group. 0 when it is not closed.
std::size_t braceGroupLength(std::string_view text)
{
    bool inValue = false;
    // The scan starts at 1 because index 0 is the opening "{".
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (inValue) {
            // Inside a value a backslash skips the next character, so "\]" does not close the
            // value.
            if (c == '\\')
                ++i;
            else if (c == ']')
                inValue = false;
        } else if (c == '[') {
            inValue = true;
        } else if (c == '}') {
            // For "{C[a:b]}x" this returns 8, because the ":" lies inside the value.
            return i + 1;
        }
    }
    return 0;
}

// The position of the first ":" outside brace groups, or npos.
std::size_t partEnd(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ':')
            return i;
        if (text[i] == '{') {
            const std::size_t length = braceGroupLength(text.substr(i));
            // An unclosed group leaves the rest without a separator, so the caller rejects the
            // line.
            if (length == 0)
                return std::string_view::npos;
            // Moves i to the closing "}", and the loop's ++i then steps past it.
            i += length - 1;
        }
    }
    return std::string_view::npos;
}

// Column of a letter of the letter-number notation (no "I"), or -1.
int columnOfLetter(char c)
{
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper < 'A' || upper > 'Z' || upper == 'I')
        return -1;
    // For example "J" is 9 letters after "A", less 1 for the missing "I", giving column 8.
    return upper - 'A' - (upper > 'I' ? 1 : 0);
}

} // namespace

std::vector<SimulationMove> parseLetterNumberMoves(
    std::string_view text, int boardSize, std::string_view* rest)
{
    std::vector<SimulationMove> moves;
    for (;;) {
        while (!text.empty() && isSpace(text.front()))
            text.remove_prefix(1);
        SimulationMove move;
        std::size_t length = 0;
        // "tt" is tested first, so it is a pass even though "t" alone would be a column letter; a
        // pass keeps x and y at -1.
        if (text.substr(0, 2) == "tt") {
            length = 2;
        } else {
            const int column = text.empty() ? -1 : columnOfLetter(text.front());
            // digits counts the letter plus at most three digits, and 1 means no digit followed.
            std::size_t digits = 1;
            while (
                digits < text.size() && digits < 4 && std::isdigit(static_cast<unsigned char>(text[digits])))
                ++digits;
            if (column < 0 || digits == 1)
                break;
            const std::int64_t row = leadingInt(text.substr(1, digits - 1));
            if (column >= boardSize || row < 1 || row > boardSize)
                break;
            move.x = column;
            // Row 1 is the bottom line: on a board of size 19, "D4" gives x 3 and y 19 - 4 = 15.
            move.y = boardSize - static_cast<int>(row);
            length = digits;
        }
        text.remove_prefix(length);
        if (!text.empty() && text.front() == '{') {
            const std::size_t group = braceGroupLength(text);
            if (group == 0) {
                // An unclosed annotation: the move stands, the list ends.
                moves.push_back(std::move(move));
                break;
            }
            // group - 2 leaves out the "{" and the "}".
            move.annotation = std::string(text.substr(1, group - 2));
            text.remove_prefix(group);
        }
        moves.push_back(std::move(move));
    }
    // rest starts at the first character that is neither a move, an annotation nor white space.
    if (rest)
        *rest = text;
    return moves;
}

std::vector<ColouredMove> parseBracketMoves(std::string_view text, int boardSize)
{
    std::vector<ColouredMove> moves;
    std::size_t i = 0;
    for (;;) {
        // Skipping "A" makes "AB[dd]" read as a black move at dd.
        while (i < text.size() && (text[i] == ' ' || text[i] == ';' || text[i] == 'A'))
            ++i;
        // Each move takes exactly five characters, as in "W[pd]"; any other shape ends the list.
        if (i + 5 > text.size() || (text[i] != 'B' && text[i] != 'W') || text[i + 1] != '['
            || text[i + 4] != ']')
            break;
        ColouredMove move;
        move.colour = text[i] == 'B' ? 0 : 1;
        const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 2])));
        const char second = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 3])));
        if (!(first == 't' && second == 't')) {
            // "[pd]" gives x 15 and y 3; a pass skips the board check.
            move.x = first - 'a';
            move.y = second - 'a';
            if (move.x < 0 || move.x >= boardSize || move.y < 0 || move.y >= boardSize)
                break;
        }
        moves.push_back(move);
        i += 5;
    }
    return moves;
}

std::optional<HeaderLine> classifyHeaderLine(std::string_view line)
{
    if (line.empty() || line.front() != '=')
        return std::nullopt;
    static constexpr struct {
        std::string_view prefix;
        HeaderKind kind;
    } kPrefixes[] = {
        {"==PlayedSgf:", HeaderKind::PlayedSgf},
        {"==Played:", HeaderKind::Played},
        {"==AGENT:", HeaderKind::Agent},
        {"==STAG:", HeaderKind::STag},
        {"==BoardSize:", HeaderKind::BoardSize},
    };
    // Entries are tried in table order, so "==PlayedSgf:" is matched before the shorter
    // "==Played:", which it also starts with.
    for (const auto& entry : kPrefixes)
        if (startsWithNoCase(line, entry.prefix))
            return HeaderLine {entry.kind, line.substr(entry.prefix.size())};
    // Other keeps the whole line, prefix included.
    return HeaderLine {HeaderKind::Other, line};
}

std::optional<DeclaredTag> parseTagDeclaration(std::string_view text)
{
    const std::size_t arrow = text.find('>');
    // With no ">", npos makes before the whole text.
    const std::string_view before = text.substr(0, arrow);
    std::size_t end = before.size();
    // "x ABC d > move" gives the id "ABC": the scan passes " d " back to "C", then runs back over
    // "ABC", and the description is "move".
    while (end > 0 && !std::isupper(static_cast<unsigned char>(before[end - 1])))
        --end;
    if (end == 0)
        return std::nullopt;
    std::size_t start = end;
    while (start > 0 && std::isupper(static_cast<unsigned char>(before[start - 1])))
        --start;
    DeclaredTag tag;
    tag.id = std::string(before.substr(start, end - start));
    const std::string_view description
        = arrow == std::string_view::npos ? std::string_view() : trim(text.substr(arrow + 1));
    tag.description = description.empty() ? tag.id : std::string(description);
    return tag;
}

std::optional<SimulationLine> parseSimulationLine(std::string_view line, int boardSize)
{
    line = trim(line);
    if (line.empty() || line.front() != '(')
        return std::nullopt;
    const std::size_t close = line.find(')');
    if (close == std::string_view::npos)
        return std::nullopt;
    // The number lies between "(" and the first ")" and must fit a non-negative int.
    const auto number = parseInt(trim(line.substr(1, close - 1)));
    if (!number || *number < 0 || *number > 0x7FFFFFFF)
        return std::nullopt;
    SimulationLine result;
    result.number = static_cast<int>(*number);
    std::string_view rest = line.substr(close + 1);

    const std::size_t selectionEnd = partEnd(rest);
    if (selectionEnd == std::string_view::npos)
        return std::nullopt;
    std::string_view selection = trim(rest.substr(0, selectionEnd));
    rest.remove_prefix(selectionEnd + 1);
    if (selection.empty() || !std::isalpha(static_cast<unsigned char>(selection.front())))
        return std::nullopt;
    // Only "B" means black; any other letter, lower-case "b" included, means white.
    result.firstColour = selection.front() == 'B' ? 0 : 1;
    selection.remove_prefix(1);
    if (!selection.empty() && selection.front() == '{') {
        const std::size_t group = braceGroupLength(selection);
        if (group == 0)
            return std::nullopt;
        result.startAnnotation = std::string(selection.substr(1, group - 2));
        selection.remove_prefix(group);
    }
    std::string_view unread;
    result.selection = parseLetterNumberMoves(selection, boardSize, &unread);
    // Text the moves do not account for (a point off the board, a broken
    // annotation) means the line is not what it seems to be.
    if (!trim(unread).empty())
        return std::nullopt;

    const std::size_t playoutEnd = partEnd(rest);
    if (playoutEnd == std::string_view::npos)
        return std::nullopt;
    // The playouts are kept as text and are not parsed into moves.
    result.playouts = std::string(trim(rest.substr(0, playoutEnd)));
    rest.remove_prefix(playoutEnd + 1);
    rest = trim(rest);
    // The result must follow as "(...)"; any text after its ")" is ignored.
    if (rest.empty() || rest.front() != '(')
        return std::nullopt;
    const std::size_t resultEnd = rest.find(')');
    if (resultEnd == std::string_view::npos)
        return std::nullopt;
    result.result = std::string(rest.substr(1, resultEnd - 1));
    return result;
}

bool isWinningResult(std::string_view agent, std::string_view result)
{
    // The length test lets only "fuego" itself, in any letter case, use the integer rule; for
    // other agents a result of 0.5 is not a win, since the test is strictly greater.
    if (agent.size() == 5 && startsWithNoCase(agent, "fuego"))
        return leadingInt(result) > 0;
    return leadingDouble(result) > 0.5;
}
