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
    // A record read only in part is not written: that would drop the rest.
    if (!loader.load(args[0], err))
        return 1;
    GoSgfSerializer serializer;
    std::string error;
    if (!writeFileAtomically(args[1], writeSgf(loader.root(), serializer), &error)) {
        err << error << "\n";
        return 1;
    }
    out << args[1] << "\n";
    return 0;
}
