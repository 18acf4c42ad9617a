/*
 * Implements the find and count commands over every game of a record file. runSearch parses the
 * arguments and opens the file through RecordLoader. For each readable game it prepares a
 * NodeQuery against that game's root and the parser's code page, then walks the tree in preorder,
 * counting matches and printing each match's path when listing. The exit code is 2 for bad
 * arguments and 0 on success. It is 1 when the file cannot be opened, a query fails to prepare,
 * count meets an iterator, or any game was not read in full.
 */
#include "app/cli/CliCommands.h"
#include "app/cli/NodePath.h"
#include "app/cli/NodeQuery.h"
#include "app/cli/RecordLoader.h"
#include "document/Preorder.h"

#include <algorithm>
#include <ostream>

namespace {

struct SearchArguments {
    std::int32_t keywordMode = KeywordSearch::kWholeText;
    std::string file;
    std::string text;
};

// [--and|--or] FILE EXPR
bool parseArguments(const std::vector<std::string>& args, SearchArguments& parsed)
{
    // A mode flag is recognised only before FILE, and exactly FILE and EXPR must follow: ["--or",
    // "a.sgf", "x y"] gives next 1 and size 3, while ["a.sgf"] fails.
    std::size_t next = 0;
    if (next < args.size() && (args[next] == "--and" || args[next] == "--or")) {
        parsed.keywordMode = args[next] == "--and" ? KeywordSearch::kAllKeywords : KeywordSearch::kAnyKeyword;
        ++next;
    }
    if (args.size() != next + 2)
        return false;
    parsed.file = args[next];
    parsed.text = args[next + 1];
    return true;
}

int runSearch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool list)
{
    SearchArguments parsed;
    if (!parseArguments(args, parsed)) {
        err << "usage: editor-cli " << (list ? "find" : "count") << " [--and|--or] FILE EXPR\n"
            << "  EXPR: keywords found in comments (the whole text, or with --and every word, with --or\n"
            << "  any word; ASCII letters in any case), or \":\" and a logic expression\n";
        return 2;
    }
    RecordLoader loader;
    if (!loader.open(parsed.file, err))
        return 1;
    // Every game of a collection; its paths start with the game's number.
    const std::size_t games = loader.gameCount();
    bool complete = true;
    long long count = 0;
    std::int64_t divisionsByZero = 0;
    for (std::size_t game = 0; game < games; ++game) {
        const RecordLoader::Read read = loader.readGame(game, err);
        // A game read in part is still searched but makes the exit code 1; an unreadable one is
        // skipped.
        complete = complete && read == RecordLoader::Read::Complete;
        if (read == RecordLoader::Read::Unreadable)
            continue;
        NodeQuery query;
        if (!query.prepare(parsed.text, parsed.keywordMode, *loader.root(), loader.parser().codePage())) {
            err << parsed.file << ": " << query.error() << "\n";
            return 1;
        }
        if (!list && query.hasIterator()) {
            err << "Iterator Function Can't use count node!\n";
            return 1;
        }
        // Paths carry a game number only in a collection, e.g. "game 2 " for the second game.
        const std::string prefix = games > 1 ? "game " + std::to_string(game + 1) + " " : std::string();
        for (const BaseNode* node = loader.root(); node; node = preorderNext(node)) {
            if (!query.matches(*node))
                continue;
            ++count;
            if (list)
                out << prefix << describePath(node) << "\n";
        }
        divisionsByZero += query.divisionsByZero();
    }
    if (list)
        out << "matches: " << count << "\n";
    else
        out << count << "\n";
    // Divisions by zero are summed over all games and reported once, after the result.
    if (divisionsByZero > 0)
        err << parsed.file << ": division by zero at " << divisionsByZero
            << " nodes; those nodes do not match\n";
    return complete ? 0 : 1;
}

} // namespace

int runFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return runSearch(args, out, err, true);
}

int runCountCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return runSearch(args, out, err, false);
}
