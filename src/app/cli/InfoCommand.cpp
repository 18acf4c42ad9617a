#include "app/cli/CliCommands.h"
#include "app/cli/RecordLoader.h"
#include "base/CodePage.h"
#include "record/GameTree.h"
#include "record/ReadLog.h"

#include <algorithm>
#include <ostream>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct RecordStats {
    long long nodes = 0;
    long long moves = 0;
    long long lines = 0;
    long long deepest = 0;
};

RecordStats collectStats(const BaseNode* root)
{
    RecordStats stats;
    // (node, moves on the path above it)
    std::vector<std::pair<const BaseNode*, long long>> pending {{root, 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        for (;;) {
            ++stats.nodes;
            if (node->isMove() && static_cast<const MoveNode*>(node)->hasStone) {
                ++stats.moves;
                ++depth;
            }
            const BaseNode* down = node->down;
            if (!down) {
                ++stats.lines;
                stats.deepest = std::max(stats.deepest, depth);
                break;
            }
            if (down->isBranch()) {
                // The first variation now, the others after it in their
                // order: the order the reader made the nodes in, so that
                // the walk goes through memory forwards.
                const std::size_t later = pending.size();
                for (const BaseNode* b = down->getRight(); b; b = b->getRight())
                    pending.emplace_back(b, depth);
                std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(later), pending.end());
            }
            node = down;
        }
    }
    return stats;
}

// Prints each distinct line of the log once, in order of first appearance,
// with its count when it repeats: a large record can log one warning per
// node. The log keeps each message once with its count; a message of
// several lines counts for each of them.
void printLines(std::ostream& out, const std::string& indent, const std::string& title, const ReadLog& log)
{
    std::vector<std::pair<std::string_view, long long>> lines;
    std::unordered_map<std::string_view, std::size_t> index;
    for (const auto& [message, uses] : log.distinct()) {
        std::size_t start = 0;
        do {
            auto end = message.find('\n', start);
            if (end == std::string_view::npos)
                end = message.size();
            const std::string_view line = message.substr(start, end - start);
            auto [it, added] = index.emplace(line, lines.size());
            if (added)
                lines.emplace_back(line, 0);
            lines[it->second].second += static_cast<long long>(uses);
            start = end + 1;
        } while (start <= message.size());
    }
    if (lines.empty())
        return;
    out << indent << title << ":\n";
    for (const auto& [line, count] : lines) {
        out << indent << "  " << line;
        if (count > 1)
            out << " (" << count << " times)";
        out << "\n";
    }
}

// The counts, code page, warnings and errors of the game in the loader's
// tree, each line indented by indent.
void printGame(std::ostream& out, const RecordLoader& loader, const std::string& indent)
{
    const GoSgfParser& parser = loader.parser();
    RecordStats stats = collectStats(loader.root());
    out << indent << "nodes: " << stats.nodes << "\n";
    out << indent << "moves: " << stats.moves << "\n";
    out << indent << "variations: " << stats.lines << "\n";
    out << indent << "deepest line: " << stats.deepest << " moves\n";
    out << indent << "code page: " << charsetName(parser.codePage()) << "\n";
    printLines(out, indent, "warnings", parser.readLog());
    if (!parser.errorText().empty())
        out << indent << "errors: " << parser.errorText() << "\n";
}

} // namespace

int runInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty()) {
        err << "usage: editor-cli info FILE...\n";
        return 2;
    }
    int exitCode = 0;
    for (const std::string& path : args) {
        RecordLoader loader;
        // A file that cannot be read gets its error only, not the counts of
        // an empty record.
        if (!loader.open(path, err)) {
            exitCode = 1;
            continue;
        }
        const std::size_t games = loader.gameCount();
        bool printedPath = false;
        for (std::size_t game = 0; game < games; ++game) {
            const RecordLoader::Read read = loader.readGame(game, err);
            if (read != RecordLoader::Read::Complete)
                exitCode = 1;
            if (read == RecordLoader::Read::Unreadable && games == 1)
                break;
            if (!printedPath) {
                out << path << "\n";
                if (games > 1)
                    out << "  games: " << games << "\n";
                printedPath = true;
            }
            if (games > 1)
                out << "  game " << game + 1 << ":\n";
            printGame(out, loader, games > 1 ? "    " : "  ");
        }
        if (&path == &args.back())
            loader.keepTreeUntilExit();
    }
    return exitCode;
}
