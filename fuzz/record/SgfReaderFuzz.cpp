// Reads arbitrary bytes as a game record and checks that the tree it builds
// is well linked and can be emptied again.
#include "record/GameTree.h"
#include "record/GoSgfParser.h"
#include "record/TagTable.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void checkLinks(const BaseNode* root)
{
    std::vector<const BaseNode*> pending {root};
    while (!pending.empty()) {
        const BaseNode* node = pending.back();
        pending.pop_back();
        for (const BaseNode* child = node->down; child; child = child->getRight()) {
            if (child->up != node)
                std::abort();
            pending.push_back(child);
            if (!child->isBranch())
                break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static GoSgfParser parser;
    const TreeRoot root = createRoot();
    parser.parseSgf(std::string_view(reinterpret_cast<const char*>(data), size), root.get());
    checkLinks(root.get());
    countMoves(root.get());
    flushAllTags();
    return 0;
}
