#include "app/cli/RecordLoader.h"

#include "base/FileIo.h"
#include "record/GameTree.h"

#include <ostream>

bool RecordLoader::load(const std::string& path, std::ostream& err)
{
    auto text = readWholeFile(path);
    if (!text) {
        err << path << ": cannot read the file\n";
        clearTree(root());
        return false;
    }
    bool ok = parser_.parseSgf(*text, root());
    if (!ok)
        err << path << ": not a readable game record: " << parser_.errorText() << "\n";
    else if (parser_.partial())
        err << path << ": the record was read only in part\n";
    return ok && !parser_.partial();
}
