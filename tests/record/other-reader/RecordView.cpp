// record_view FILE [--write OUT]: prints a game record as this editor's
// reader sees it, for compare.js, which sets it beside what another SGF
// reader sees. JSON: for each game of the file, the charset its text is in
// and every line of play (root to leaf) as a list of nodes, each node a list
// of properties [identifier, [value...]] with values as hexadecimal bytes. A
// node's move is the property B or W ("" for a pass); its comment is C. With
// --write the record is also written as the editor saves it (every game, as
// editor-cli convert writes them). Exit code 1 when a game cannot be read
// completely.
#include "base/FileIo.h"
#include "record/GameTree.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "record/RecordCodePage.h"
#include "record/RecordCollection.h"
#include "record/SgfPoint.h"
#include "record/TagTable.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::string hex(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (char c : bytes) {
        out += digits[static_cast<unsigned char>(c) >> 4];
        out += digits[static_cast<unsigned char>(c) & 0xF];
    }
    return out;
}

void appendProperty(std::string& out, std::string_view id, const std::vector<std::string>& values)
{
    if (out.back() != '[')
        out += ',';
    out += "[\"" + std::string(id) + "\",[";
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i ? ",\"" : "\"") + hex(values[i]) + "\"";
    out += "]]";
}

std::string nodeJson(const BaseNode* node)
{
    std::string out = "[";
    if (node->isMove()) {
        const auto* move = static_cast<const MoveNode*>(node);
        if (move->hasStone)
            appendProperty(out, move->color == 0 ? "B" : "W",
                {move->isPass() ? std::string() : sgfPointLetters(move->x, move->y)});
    }
    if (!node->comment.empty())
        appendProperty(out, "C", {node->comment.str()});
    const TagTable tags = TagTable::parse(node->tagText, tagCodePage());
    for (const TagTable::Entry& entry : tags.entries())
        appendProperty(out, entry.id, entry.values);
    return out + "]";
}

// Every line from the root to a leaf, without recursion.
std::string linesJson(const BranchNode* root)
{
    std::string out = "[";
    std::vector<std::pair<const BaseNode*, std::vector<std::string>>> pending {{root, {}}};
    while (!pending.empty()) {
        auto [node, line] = std::move(pending.back());
        pending.pop_back();
        for (;;) {
            if (!node->isBranch() || node->isRoot())
                line.push_back(nodeJson(node));
            const BaseNode* down = node->down;
            if (down && down->isBranch()) {
                std::vector<const BaseNode*> row;
                for (const BaseNode* b = down; b; b = b->getRight())
                    row.push_back(b);
                for (auto b = row.rbegin(); b != row.rend(); ++b)
                    pending.emplace_back(*b, line);
                break;
            }
            if (!down) {
                out += out.size() > 1 ? ",[" : "[";
                for (std::size_t i = 0; i < line.size(); ++i)
                    out += (i ? "," : "") + line[i];
                out += "]";
                break;
            }
            node = down;
        }
    }
    return out + "]";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--write")) {
        std::cerr << "usage: record_view FILE [--write OUT]\n";
        return 2;
    }
    std::string error;
    auto text = readWholeFile(argv[1], &error);
    if (!text) {
        std::cerr << error << "\n";
        return 1;
    }
    const RecordCollection games(std::move(*text));
    GoSgfParser parser;
    const TreeRoot tree = createRoot();
    BranchNode* root = tree.get();
    bool complete = true;
    std::string written;
    std::cout << "{\"games\":[";
    for (std::size_t game = 0; game < games.size(); ++game) {
        complete = parser.parseSgf(games.game(game), root) && !parser.partial() && complete;
        // The charset a reader must decode the text with: what CA names, or
        // what the reader decided.
        const std::string charset = recordCharset(games.game(game)).value_or(charsetName(parser.codePage()));
        std::cout << (game ? "," : "") << "{\"charset\":\"" << charset << "\",\"lines\":" << linesJson(root)
                  << "}";
        written += writeSgf(root, GoSgfSerializer());
        if (games.size() > 1)
            written += '\n';
    }
    std::cout << "],\"complete\":" << (complete ? "true" : "false") << "}\n";
    int exitCode = complete ? 0 : 1;
    if (argc == 4 && !writeFileAtomically(argv[3], written, &error)) {
        std::cerr << error << "\n";
        exitCode = 1;
    }
    return exitCode;
}
