#pragma once

#include <cstdint>
#include <string>

// Settings of a generated record. The same settings always give the same
// bytes.
struct GeneratorOptions {
    std::uint64_t seed = 1;
    long long nodes = 1000;
    // Chance that a line of play forks after a node.
    double branching = 0.01;
    double commentChance = 0.05;
    double tagChance = 0.05;
    double markChance = 0.02;
    bool big5 = false;
    int boardSize = 19;
    // Forks nest at most this deep, so that readers of the text can recurse.
    int maxNesting = 500;
};

// A game record of about options.nodes nodes: a main line with variations,
// comments in Chinese and English (UTF-8 or Big5 by options.big5, with the
// characters whose second byte is "\" or "]"), extra properties, marks and
// passes.
std::string generateSgf(const GeneratorOptions& options);
