/*
 * Turns the program's arguments into a JobArguments. parseJobArguments walks them as option/value
 * pairs, keeps -mode and -conf_str as text and reads -seed at once, then hands the configuration
 * text to parseConfiguration. That function splits the text at ':' into KEY=VALUE items and reads
 * each known key into the job. IGNORE is only remembered during that pass and read last, because
 * its letter must match the side to move that the whole PATH leaves. Every reader returns false at
 * the first fault with a one-line message in `error`, and the job may then hold the keys read
 * before it.
 */
#include "JobArguments.h"

#include "MoveText.h"
#include "base/Numbers.h"

#include <cmath>
#include <set>
#include <string_view>

namespace go_engine {

namespace {

// Reads "[XY]" entries from the front of `text`, one per move.
bool readBracketedPoints(std::string_view& text, std::vector<int>& points, std::string& error)
{
    // Stops at the first character that is not '[' and leaves it in `text` for the caller. `text`
    // is a reference and moves past each entry read, so "[DD][@@]" pushes 24 (3 + 7·3) and then
    // the pass.
    while (!text.empty() && text.front() == '[') {
        std::size_t close = text.find(']');
        if (close == std::string_view::npos) {
            error = "missing ']' in \"" + std::string(text) + "\"";
            return false;
        }
        // This is the text between the brackets, so "[]" gives the empty text, which parsePoint
        // reads as a pass.
        std::string_view letters = text.substr(1, close - 1);
        std::optional<int> point = parsePoint(letters);
        if (!point) {
            error = "\"" + std::string(letters) + "\" is not a point of the 7x7 board or \"@@\"";
            return false;
        }
        points.push_back(*point);
        text.remove_prefix(close + 1);
    }
    return true;
}

std::optional<Colour> colourOf(char letter)
{
    if (letter == 'B')
        return Colour::Black;
    if (letter == 'W')
        return Colour::White;
    return std::nullopt;
}

bool parsePath(std::string_view text, std::vector<PathMove>& path, std::string& error)
{
    while (!text.empty()) {
        // Each move must begin ";B[" or ";W[". The size checks come before each index, so a short
        // tail such as ";" is reported as an error instead of read past its end.
        std::optional<Colour> colour = text.size() >= 2 && text[0] == ';' ? colourOf(text[1]) : std::nullopt;
        if (!colour || text.size() < 3 || text[2] != '[') {
            error = "PATH: expected \";B[..]\" or \";W[..]\" at \"" + std::string(text) + "\"";
            return false;
        }
        // Only ";B" is removed, so readBracketedPoints sees the '[' and takes every bracket that
        // follows, up to the next ';'.
        text.remove_prefix(2);
        std::vector<int> points;
        std::string pointError;
        if (!readBracketedPoints(text, points, pointError)) {
            error = "PATH: " + pointError;
            return false;
        }
        // ";B[DD][CC]" reads two points and is refused here. No move can end up with zero points,
        // because the '[' was checked above.
        if (points.size() != 1) {
            error = "PATH: a move has one point, not " + formatInt(static_cast<std::int64_t>(points.size()));
            return false;
        }
        path.push_back({*colour, points.front()});
    }
    return true;
}

bool parseIgnore(std::string_view text, Colour toMove, Bitboard& ignored, std::string& error)
{
    // The letter is compared with the side to move after the whole PATH, which is why
    // parseConfiguration calls this only after all keys are read.
    std::optional<Colour> colour = text.empty() ? std::nullopt : colourOf(text.front());
    if (!colour) {
        error = "IGNORE must start with the letter of the side to move, B or W";
        return false;
    }
    if (*colour != toMove) {
        error = std::string("IGNORE is for ") + colourLetter(*colour) + " but PATH leaves "
            + colourLetter(toMove) + " to move";
        return false;
    }
    text.remove_prefix(1);
    std::vector<int> points;
    std::string pointError;
    if (!readBracketedPoints(text, points, pointError)) {
        error = "IGNORE: " + pointError;
        return false;
    }
    // readBracketedPoints stops quietly at anything but '[', so leftover text such as "[DD]x" is
    // caught here.
    if (!text.empty()) {
        error = "IGNORE: expected \"[..]\" at \"" + std::string(text) + "\"";
        return false;
    }
    // A duplicate point sets the same bit again, and bits already in `ignored` stay set.
    for (int point : points)
        ignored |= pointBit(point);
    return true;
}

bool parseCycleKeys(std::string_view text, std::vector<std::uint64_t>& keys, std::string& error)
{
    // An empty value leaves the loop at once, so "DO_CHECK_CYCLE=" yields an empty list that still
    // marks a cycle check as asked.
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        // When no comma is left, substr takes the rest of the text as the last item.
        std::string_view item = text.substr(0, comma);
        std::optional<std::uint64_t> key = parseUnsigned(item);
        // Keys must be plain digits, so a leading '+' is refused.
        if (!key || item.front() == '+') {
            error = "DO_CHECK_CYCLE: \"" + std::string(item) + "\" is not a position key in decimal";
            return false;
        }
        keys.push_back(*key);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
        // This is reached only after a comma, so "1,2," fails here instead of ending quietly.
        if (text.empty()) {
            error = "DO_CHECK_CYCLE: the list ends with \",\"";
            return false;
        }
    }
    return true;
}

bool parseConfiguration(std::string_view text, JobArguments& job, std::string& error)
{
    // Holds every key seen, known or not, so a repeated unknown key is refused too.
    std::set<std::string, std::less<>> seen;
    std::optional<std::string_view> ignoreText;
    bool hasPath = false;
    while (true) {
        // find gives npos for the last item. substr then takes the rest of the text, and the check
        // at the end of the loop stops.
        std::size_t colon = text.find(':');
        std::string_view item = text.substr(0, colon);
        std::size_t equals = item.find('=');
        // An empty item, as from "A=1::B=2" or a trailing ':', has no '=' and fails here. A '=' at
        // position 0 means an empty key. An empty value passes this check.
        if (equals == std::string_view::npos || equals == 0) {
            error = "-conf_str: \"" + std::string(item) + "\" is not KEY=VALUE";
            return false;
        }
        std::string_view key = item.substr(0, equals);
        std::string_view value = item.substr(equals + 1);
        if (!seen.insert(std::string(key)).second) {
            error = "-conf_str: " + std::string(key) + " is given twice";
            return false;
        }

        // PATH goes into job.path at once. IGNORE only keeps its text, because PATH may come later
        // and IGNORE is checked against the side to move that PATH leaves.
        if (key == "PATH") {
            hasPath = true;
            if (!parsePath(value, job.path, error))
                return false;
        } else if (key == "IGNORE") {
            ignoreText = value;
        } else if (key == "SIM_CONTROL") {
            if (value != "MAX_NODECOUNT") {
                error = "SIM_CONTROL must be MAX_NODECOUNT, not \"" + std::string(value) + "\"";
                return false;
            }
        } else if (key == "SIM_MAXNODE_COUNT_LIMIT") {
            std::optional<std::int64_t> limit = parseInt(value);
            // The root counts as a node, so 2 is the smallest limit that leaves room for one move.
            if (!limit || *limit < 2 || *limit > kMaxNodeLimit) {
                error = "SIM_MAXNODE_COUNT_LIMIT must be a whole number from 2 to " + formatInt(kMaxNodeLimit)
                    + ", not \"" + std::string(value) + "\"";
                return false;
            }
            job.nodeLimit = static_cast<int>(*limit);
        } else if (key == "BOARD_SIZE") {
            if (value != "7") {
                error = "BOARD_SIZE must be 7, not \"" + std::string(value) + "\"";
                return false;
            }
        } else if (key == "DO_MCTS_SOLVER") {
            if (value != "true" && value != "false") {
                error = "DO_MCTS_SOLVER must be true or false, not \"" + std::string(value) + "\"";
                return false;
            }
            job.useSolver = value == "true";
        } else if (key == "KOMI") {
            std::optional<double> komi = parseDouble(value);
            // Infinite and NaN values are refused, as well as text that is not a number.
            if (!komi || !std::isfinite(*komi)) {
                error = "KOMI must be a decimal number, not \"" + std::string(value) + "\"";
                return false;
            }
            job.komi = *komi;
        } else if (key == "DO_CHECK_CYCLE") {
            // Once the key is given, the list exists, even when it is empty.
            job.cycleKeys.emplace();
            if (!parseCycleKeys(value, *job.cycleKeys, error))
                return false;
        }

        if (colon == std::string_view::npos)
            break;
        text.remove_prefix(colon + 1);
    }
    // PATH is required, but an empty PATH value is accepted and leaves the empty board with Black
    // to move.
    if (!hasPath) {
        error = "-conf_str has no PATH";
        return false;
    }
    // IGNORE is read last, now that job.toMove() reflects the full PATH.
    return !ignoreText || parseIgnore(*ignoreText, job.toMove(), job.ignored, error);
}

} // namespace

bool parseJobArguments(const std::vector<std::string>& arguments, JobArguments& job, std::string& error)
{
    // Starts from defaults, so keys left out never keep values from an earlier call.
    job = JobArguments {};
    std::optional<std::string> mode;
    std::optional<std::string> configuration;
    // Options come in pairs in any order, e.g. "-mode jlmcts -conf_str PATH=;B[DD] -seed 7". An
    // odd count leaves the last option without a value.
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::string& option = arguments[i];
        if (option != "-mode" && option != "-conf_str" && option != "-seed") {
            error = "unknown option \"" + option + "\" (expected -mode, -conf_str or -seed)";
            return false;
        }
        if (i + 1 == arguments.size()) {
            error = option + " needs a value";
            return false;
        }
        const std::string& value = arguments[i + 1];
        // `repeated` is read before the new value replaces the old one and is reported only after
        // it is stored. For -seed, a bad number is reported before a repeat.
        bool repeated = false;
        if (option == "-mode") {
            repeated = mode.has_value();
            mode = value;
        } else if (option == "-conf_str") {
            repeated = configuration.has_value();
            configuration = value;
        } else {
            repeated = job.seed.has_value();
            job.seed = parseUnsigned(value);
            if (!job.seed) {
                error = "-seed must be a whole number from 0 to 18446744073709551615, not \"" + value + "\"";
                return false;
            }
        }
        if (repeated) {
            error = option + " is given twice";
            return false;
        }
    }
    // -mode and -conf_str are checked only after all pairs are read, so their order among the
    // options does not matter.
    if (!mode || *mode != "jlmcts") {
        error = mode ? "-mode must be jlmcts, not \"" + *mode + "\"" : "-mode jlmcts is missing";
        return false;
    }
    if (!configuration) {
        error = "-conf_str is missing";
        return false;
    }
    return parseConfiguration(*configuration, job, error);
}

} // namespace go_engine
