// sgf-gen: writes a generated game record to standard output or a file.
#include "base/FileIo.h"
#include "base/Numbers.h"
#include "sgf-gen/SgfGenerator.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Prints the accepted flags and returns 2, which main passes on as the exit status for any unknown
// flag or bad value.
int usage()
{
    std::cerr
        << "usage: sgf-gen [--nodes N] [--seed S] [--branching P] [--comments P] [--tags P] [--marks P]\n"
           "               [--big5] [--size N] [-o FILE]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    GeneratorOptions options;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Reads the next argument through parse and advances i past it; with no argument left it
        // returns a value-initialized result of parse's own type instead of reading past argv.
        auto number = [&](auto parse) {
            if (i + 1 >= argc)
                return decltype(parse(""))();
            return parse(argv[++i]);
        };
        std::optional<double> real;
        std::optional<std::int64_t> integer;
        // Each flag's value is checked inside its condition, so a missing or out-of-range value
        // (for example --size 30, --nodes 0, or -o as the last argument) falls through to usage.
        if (arg == "--big5") {
            options.big5 = true;
        } else if (arg == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (arg == "--nodes" && (integer = number(parseInt)) && *integer > 0) {
            options.nodes = *integer;
        } else if (arg == "--seed" && (integer = number(parseInt))) {
            // A negative seed wraps on the cast, so -1 becomes 2^64-1.
            options.seed = static_cast<std::uint64_t>(*integer);
        } else if (arg == "--size" && (integer = number(parseInt)) && *integer >= 2 && *integer <= 25) {
            options.boardSize = static_cast<int>(*integer);
        } else if (arg == "--branching" && (real = number(parseDouble))) {
            options.branching = *real;
        } else if (arg == "--comments" && (real = number(parseDouble))) {
            options.commentChance = *real;
        } else if (arg == "--tags" && (real = number(parseDouble))) {
            options.tagChance = *real;
        } else if (arg == "--marks" && (real = number(parseDouble))) {
            options.markChance = *real;
        } else {
            return usage();
        }
    }
    std::string text = generateSgf(options);
    // With no -o, fwrite sends the raw bytes to stdout, so Big5 bytes pass through unchanged.
    if (output.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    std::string error;
    // On failure the error text is printed and the exit status is 1.
    if (!writeFileAtomically(output, text, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    return 0;
}
