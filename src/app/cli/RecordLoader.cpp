#include "app/cli/RecordLoader.h"

#include "base/FileIo.h"
#include "record/GameTree.h"

#include <ostream>

RecordLoader::RecordLoader()
    : root_(createRoot())
{
}

RecordLoader::~RecordLoader()
{
    clearTree(root_);
    delete root_;
}

bool RecordLoader::load(const std::string& path, std::ostream& err)
{
    auto text = readWholeFile(path);
    if (!text) {
        err << path << ": cannot read the file\n";
        clearTree(root_);
        return false;
    }
    bool ok = parser_.parseSgf(*text, root_);
    if (!ok)
        err << path << ": not a readable game record: " << parser_.errorText() << "\n";
    else if (parser_.partial())
        err << path << ": the record was read only in part\n";
    return ok && !parser_.partial();
}
