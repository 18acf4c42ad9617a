#include "app/cli/CliCommands.h"
#include "app/cli/RecordLoader.h"
#include "base/FileIo.h"
#include "record/GoSgfSerializer.h"

#include <ostream>

int runConvertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 2) {
        err << "usage: editor-cli convert IN OUT\n";
        return 2;
    }
    RecordLoader loader;
    if (!loader.open(args[0], err))
        return 1;
    // Every game of a collection, one per line. A game read only in part is
    // not written: that would drop the rest.
    GoSgfSerializer serializer;
    std::string text;
    for (std::size_t game = 0; game < loader.gameCount(); ++game) {
        if (loader.readGame(game, err) != RecordLoader::Read::Complete)
            return 1;
        text += writeSgf(loader.root(), serializer);
        if (loader.gameCount() > 1)
            text += '\n';
    }
    std::string error;
    if (!writeFileAtomically(args[1], text, &error)) {
        err << error << "\n";
        return 1;
    }
    out << args[1] << "\n";
    return 0;
}
