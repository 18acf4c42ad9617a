#include "app/cli/CliCommands.h"
#include "app/cli/RecordLoader.h"
#include "board/MainLineKeys.h"

#include <ostream>

int runKeyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 1) {
        err << "usage: editor-cli key FILE\n";
        return 2;
    }
    RecordLoader loader;
    const bool complete = loader.load(args[0], err);
    for (const MainLineKey& entry : mainLineKeys(loader.root(), boardSizeOfRecord(loader.root())))
        out << formatMainLineKey(entry) << "\n";
    return complete ? 0 : 1;
}
