// editor-cli: the record operations of the editor for scripts.
#include "app/cli/CliCommands.h"
#include "base/DebugConsole.h"

#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// Diagnostics of the debug console go to standard error with --verbose.
class StderrOutput : public DebugOutput {
public:
    // Only the diagnostic text reaches standard error; text handed to saveText is dropped.
    void write(const std::string& text) override { std::cerr << text; }
    void saveText(const std::string&) override { }
};

const std::map<std::string, CliCommand>& commands()
{
    // A std::map keeps the names sorted, so usage lists the commands alphabetically.
    static const std::map<std::string, CliCommand> table {
        {"convert", runConvertCommand},
        {"count", runCountCommand},
        {"find", runFindCommand},
        {"info", runInfoCommand},
        {"key", runKeyCommand},
        {"replay", runReplayCommand},
        {"run", runRunCommand},
        {"split", runSplitCommand},
    };
    return table;
}

// Prints to standard error and returns 2, the code the commands also use for bad arguments.
int usage()
{
    std::cerr << "usage: editor-cli [--verbose] COMMAND ARGS...\ncommands:";
    for (const auto& [name, command] : commands())
        std::cerr << " " << name;
    std::cerr << "\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    StderrOutput stderrOutput;
    // --verbose is honoured only as the very first argument; anywhere else it is passed on to the
    // command.
    if (!args.empty() && args.front() == "--verbose") {
        debugConsole().attachOutput(&stderrOutput);
        args.erase(args.begin());
    }
    if (args.empty())
        return usage();
    auto command = commands().find(args.front());
    if (command == commands().end())
        return usage();
    // The command's name is removed so each command sees only the arguments after it.
    args.erase(args.begin());
    int result = command->second(args, std::cout, std::cerr);
    // Detached before stderrOutput, a local of main, goes out of scope.
    debugConsole().detachOutput();
    return result;
}
