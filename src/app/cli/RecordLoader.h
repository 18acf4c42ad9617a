#pragma once

#include "record/GameTree.h"
#include "record/GoSgfParser.h"
#include "record/RecordCollection.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

// A record file for the command-line tools: its games (a file may hold
// several, a collection), each read on demand into one tree.
class RecordLoader {
public:
    // Reads the file and finds its games; on failure writes why to err.
    bool open(const std::string& path, std::ostream& err);
    std::size_t gameCount() const { return collection_ ? collection_->size() : 0; }
    enum class Read { Complete, Partial, Unreadable };
    // Reads one game into the tree; unless complete, writes why to err (the
    // tree of a partial read is there; an unreadable game leaves none).
    Read readGame(std::size_t index, std::ostream& err);
    // open() and readGame(0); true for a complete read.
    bool load(const std::string& path, std::ostream& err);

    BranchNode* root() const { return root_.get(); }
    // Gives the tree up to the end of the process (the loader gets a new,
    // empty one): for a command that is done with it and about to exit.
    void keepTreeUntilExit();
    const GoSgfParser& parser() const { return parser_; }
    // "FILE" for a file of one game, "FILE, game 2" in a collection.
    std::string gameName(std::size_t index) const;

private:
    GoSgfParser parser_;
    TreeRoot root_ = createRoot();
    std::string path_;
    std::unique_ptr<RecordCollection> collection_;
    // The result of the first game's read when open() already read it into
    // the tree; taken by the first readGame(0).
    std::optional<bool> firstGameRead_;
};
