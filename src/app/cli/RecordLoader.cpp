#include "app/cli/RecordLoader.h"

#include "base/FileIo.h"

#include <future>
#include <ostream>
#include <vector>

bool RecordLoader::open(const std::string& path, std::ostream& err)
{
    path_ = path;
    collection_.reset();
    firstGameRead_.reset();
    clearTree(root());
    std::string error;
    auto text = readWholeFile(path, &error);
    if (!text) {
        err << error << "\n";
        return false;
    }
    // Finding the games takes a pass over the whole text. It runs on another
    // thread while the first game is read, over the whole text: that is the
    // first game whenever the file holds one game. A collection's first game
    // is read again by itself when asked for.
    const std::string& whole = *text;
    auto starts = std::async(std::launch::async | std::launch::deferred,
        [&whole] { return RecordCollection::findGameStarts(whole); });
    const bool read = parser_.parseSgf(whole, root());
    collection_ = std::make_unique<RecordCollection>(std::move(*text), starts.get());
    if (collection_->size() == 1)
        firstGameRead_ = read;
    else
        clearTree(root());
    return true;
}

RecordLoader::Read RecordLoader::readGame(std::size_t index, std::ostream& err)
{
    bool read;
    if (index == 0 && firstGameRead_) {
        read = *firstGameRead_;
        firstGameRead_.reset();
    } else {
        read = parser_.parseSgf(collection_->game(index), root());
    }
    if (!read) {
        err << gameName(index) << ": not a readable game record: " << parser_.errorText() << "\n";
        clearTree(root());
        return Read::Unreadable;
    }
    if (parser_.partial()) {
        err << gameName(index) << ": the record was read only in part\n";
        return Read::Partial;
    }
    return Read::Complete;
}

bool RecordLoader::load(const std::string& path, std::ostream& err)
{
    return open(path, err) && readGame(0, err) == Read::Complete;
}

std::string RecordLoader::gameName(std::size_t index) const
{
    return gameCount() > 1 ? path_ + ", game " + std::to_string(index + 1) : path_;
}

void RecordLoader::keepTreeUntilExit()
{
    // Freeing a tree of millions of nodes one by one just before the process
    // ends took a tenth of reading it; the system takes the memory back at
    // once. The trees stay reachable from here, so leak checkers do not count
    // them as lost.
    static auto* kept = new std::vector<BranchNode*>;
    kept->push_back(root_.release());
    root_ = createRoot();
}
