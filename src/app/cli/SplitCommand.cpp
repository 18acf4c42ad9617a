/*
 * Reads "split IN [--limit N]", splits the record file and prints each written path to out and
 * each failure to err. It exits with 2 for bad usage, 1 if the split is not ok, and 0 otherwise.
 */
#include "app/cli/CliCommands.h"
#include "record/SubtreeFiles.h"

#include <ostream>

int runSplitCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string file;
    long long limit = kDefaultSplitLimit;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--limit" && i + 1 < args.size()) {
            limit = splitLimitFromText(args[++i]);
        } else if (file.empty() && args[i].rfind("--", 0) != 0) {
            file = args[i];
        } else {
            // A second file, any other "--" argument, or --limit without a value clears the file
            // so that usage is printed.
            file.clear();
            break;
        }
    }
    if (file.empty()) {
        err << "usage: editor-cli split IN [--limit N]\n";
        return 2;
    }
    SplitResult result = splitRecordFile(file, limit);
    for (const auto& written : result.written)
        out << written.string() << "\n";
    for (const auto& failure : result.failures)
        err << failure << "\n";
    return result.ok() ? 0 : 1;
}
