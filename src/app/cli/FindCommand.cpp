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
    const bool complete = loader.load(parsed.file, err);
    if (!complete && !loader.root()->down && loader.root()->tagText.empty())
        return 1; // nothing was read
    NodeQuery query;
    if (!query.prepare(parsed.text, parsed.keywordMode, *loader.root(), loader.parser().codePage())) {
        err << parsed.file << ": " << query.error() << "\n";
        return 1;
    }
    if (!list && query.hasIterator()) {
        err << "Iterator Function Can't use count node!\n";
        return 1;
    }
    long long count = 0;
    for (const BaseNode* node = loader.root(); node; node = preorderNext(node)) {
        if (!query.matches(*node))
            continue;
        ++count;
        if (list)
            out << describePath(node) << "\n";
    }
    if (list)
        out << "matches: " << count << "\n";
    else
        out << count << "\n";
    if (query.divisionsByZero() > 0)
        err << parsed.file << ": division by zero at " << query.divisionsByZero()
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
