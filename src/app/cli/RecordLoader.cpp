#include "app/cli/RecordLoader.h"

#include "base/FileIo.h"
#include "record/GameTree.h"

#include <ostream>

bool RecordLoader::load(const std::string& path, std::ostream& err)
{
    std::string error;
    auto text = readWholeFile(path, &error);
    if (!text) {
        err << error << "\n";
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
