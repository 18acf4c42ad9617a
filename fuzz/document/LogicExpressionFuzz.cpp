// Compiles arbitrary bytes as a search-box logic expression (and as
// keywords) and runs it on every node of a small record, in UTF-8 and in
// Big5: compiling never fails without a reason, and evaluating never fails.
#include "document/KeywordSearch.h"
#include "document/Preorder.h"
#include "document/expression/LogicExpression.h"
#include "record/GameTree.h"
#include "record/GoSgfParser.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

BranchNode* fixture()
{
    // Kept for the whole process: every input is tried on the same record.
    static BranchNode* const root = [] {
        TreeRoot tree = createRoot();
        GoSgfParser parser;
        parser.parseSgf(
            "(;GM[1]SZ[9]C[root = 3.];B[cc]C[Fight \xB3\\ here]XV[7][x]ZV[-2.5e3];W[gg]C[step = 12. ok]"
            "(;B[gc]C[Ko fight]XV[4];W[gd]C[step = 5.]XV[0])(;B[cg]C[step = 4.]XV[4][11];MA[aa]))",
            tree.get());
        return tree.release();
    }();
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    BranchNode* root = fixture();
    static LogicExpression expression;
    static KeywordSearch keywords;
    for (CodePage codePage : {CodePage::Utf8, CodePage::Big5}) {
        if (!expression.compile(text, *root, codePage)) {
            if (expression.message().empty() || expression.evaluate(*root))
                std::abort();
        } else {
            for (BaseNode* node = root; node; node = preorderNext(node)) {
                expression.evaluate(*node);
                if (OperationalIteratorFunction* iterator = expression.iterator()) {
                    iterator->valueOf(*node);
                    iterator->setNumber(iterator->number() + 1);
                }
            }
        }
        for (std::int32_t mode : {KeywordSearch::kWholeText, KeywordSearch::kAllKeywords}) {
            keywords.setSearchMode(mode);
            if (!keywords.prepare(text, codePage))
                continue;
            for (BaseNode* node = root; node; node = preorderNext(node)) {
                const std::string_view comment = node->comment.view();
                if (keywords.matches(comment)
                    && (keywords.matchStart() > keywords.matchEnd()
                        || static_cast<std::size_t>(keywords.matchEnd()) > comment.size()))
                    std::abort();
            }
        }
    }
    return 0;
}
