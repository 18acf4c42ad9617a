/*
 * Checks the writer's round-trip promise in three steps: it reads the text into a first tree, then
 * writes that tree and reads the result into a second tree, then writes the second tree again. The
 * two dumps must match, and so must the two written texts. Each ReadTree owns its own parser and
 * root, so the two reads share no state.
 */
#include "support/RoundTrip.h"

#include "record/GameTree.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "support/TreeDump.h"

namespace {

// A tree of its own for each read.
class ReadTree {
public:
    // Returns the parser's own result. complete_ additionally needs the parse not to be partial,
    // and links_ holds the first broken link or "".
    bool read(std::string_view text)
    {
        const bool ok = parser_.parseSgf(text, root_.get());
        complete_ = ok && !parser_.partial();
        links_ = checkTreeLinks(root_.get());
        return ok;
    }
    std::string write() const { return writeSgf(root_.get(), GoSgfSerializer()); }
    std::string dump() const { return dumpTree(root_.get()); }
    bool complete() const { return complete_; }
    const std::string& links() const { return links_; }
    const GoSgfParser& parser() const { return parser_; }

private:
    GoSgfParser parser_;
    TreeRoot root_ = createRoot();
    bool complete_ = false;
    std::string links_;
};

} // namespace

std::string checkRoundTrip(std::string_view text)
{
    ReadTree first;
    // The first read's result is not checked, because text taken in only in part must round-trip
    // too; only a broken tree stops the check.
    first.read(text);
    if (!first.links().empty())
        return "the read tree is broken: " + first.links();
    // Writing sets the root's GM and, when missing, CA: the tree compared
    // is the one written.
    const std::string written = first.write();
    // The dump is taken after write(), so it already shows the properties the write sets on the
    // root.
    const std::string tree = first.dump();
    ReadTree second;
    second.read(written);
    // The second read must be complete and not partial, which is stricter than the first.
    if (!second.complete())
        return "the written text reads only in part: " + written + "\nlog: " + second.parser().log();
    if (second.dump() != tree)
        return "the written text reads as another tree:\n  read    " + tree + "\n  written " + written
            + "\n  reread  " + second.dump();
    // Writing the reread tree must reproduce the first written bytes exactly.
    const std::string rewritten = second.write();
    if (rewritten != written)
        return "a second write differs:\n  first  " + written + "\n  second " + rewritten;
    return {};
}
