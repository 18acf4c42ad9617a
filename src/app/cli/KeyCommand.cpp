/*
 * Prints the main-line keys of the first game in one record file, one per line, and warns on
 * standard error when the file holds more games than that one.
 */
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
    if (!loader.open(args[0], err))
        return 1;
    const RecordLoader::Read read = loader.readGame(0, err);
    if (read == RecordLoader::Read::Unreadable)
        return 1;
    if (loader.gameCount() > 1)
        err << args[0] << " holds " << loader.gameCount() << " games; these are the keys of the first\n";
    for (const MainLineKey& entry : mainLineKeys(loader.root(), boardSizeOfRecord(loader.root())))
        out << formatMainLineKey(entry) << "\n";
    // A partial read still prints the keys of what was read, but exits with 1.
    return read == RecordLoader::Read::Complete ? 0 : 1;
}
