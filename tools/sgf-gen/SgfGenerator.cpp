/*
 * Builds an SGF game-record text from GeneratorOptions. Writer seeds a 64-bit Mersenne Twister
 * from options.seed and writes a root node with header properties and a comment. variation then
 * lays out the remaining nodes-1 move nodes as chains that sometimes fork into 2 or 3 bracketed
 * subtrees. Every random choice goes through chance and below on that one generator, so the order
 * of calls fixes the output. All text is appended to out_, which run moves out at the end.
 */
#include "sgf-gen/SgfGenerator.h"

#include <random>
#include <vector>

namespace {

struct Phrase {
    const char* utf8;
    const char* big5;
};

// Chinese phrases in both encodings; 許功蓋 and 也包設 have the trail bytes
// 0x5C and 0x5D that a code-page-blind reader or writer breaks.
constexpr Phrase kPhrases[] = {
    {"\xE9\x80\x99\xE6\x98\xAF\xE7\xAC\xAC", "\xB3\x6F\xAC\x4F\xB2\xC4"},
    {"\xE6\x89\x8B\xE7\x9A\x84\xE8\xA9\x95\xE8\xAB\x96", "\xA4\xE2\xAA\xBA\xB5\xFB\xBD\xD7"},
    {"\xE8\xA8\xB1\xE5\x8A\x9F\xE8\x93\x8B", "\xB3\x5C\xA5\x5C\xBB\x5C"},
    {"\xE4\xB9\x9F\xE5\x8C\x85\xE8\xA8\xAD", "\xA4\x5D\xA5\x5D\xB3\x5D"},
    {"\xE9\xBB\x91\xE6\xA3\x8B\xE5\xA5\xBD", "\xB6\xC2\xB4\xD1\xA6\x6E"},
    {"\xE5\x9C\x8D\xE6\xA3\x8B", "\xB3\xF2\xB4\xD1"},
    {"\xE6\xAD\xBB\xE6\xB4\xBB", "\xA6\xBA\xAC\xA1"},
};

// These words contain backslash, "]", ":" and a newline so that escaping is exercised; escaped
// handles the first three, and the newline is written raw.
constexpr const char* kWords[] = {"good", "bad move", "ko", "see [ref]", "a\\b", "time: 3:20", "line\nbreak"};

class Writer {
public:
    explicit Writer(const GeneratorOptions& options)
        : options_(options)
        , random_(options.seed)
    {
    }

    std::string run()
    {
        // This reserves about 24 bytes per node as an estimate; it does not limit the output.
        out_.reserve(static_cast<std::size_t>(options_.nodes) * 24);
        out_ += "(;GM[1]FF[4]SZ[" + std::to_string(options_.boardSize) + "]CA["
            + (options_.big5 ? "Big5" : "UTF-8") + "]AP[sgf-gen]PB[Black]PW[White]KM[6.5]";
        comment();
        // The root node counts as one node, which leaves nodes-1 for the tree.
        variation(options_.nodes - 1, 0, 0);
        out_ += ")";
        return std::move(out_);
    }

private:
    // Returns true with probability p, so p <= 0 never fires and p >= 1 always does.
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }
    // Returns a value in [0, n) by modulo; n must be positive.
    int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    void escaped(const std::string& text)
    {
        for (char c : text) {
            if (c == '\\' || c == ']' || c == ':')
                out_ += '\\';
            out_ += c;
        }
    }

    void comment()
    {
        out_ += "C[";
        // A comment has one to three parts, separated by single spaces.
        int parts = 1 + below(3);
        for (int i = 0; i < parts; ++i) {
            if (i)
                out_ += ' ';
            if (chance(0.5)) {
                const Phrase& phrase = kPhrases[below(static_cast<int>(std::size(kPhrases)))];
                // Double-byte characters are copied as they are.
                out_ += options_.big5 ? phrase.big5 : phrase.utf8;
            } else {
                escaped(kWords[below(static_cast<int>(std::size(kWords)))]);
            }
        }
        out_ += "]";
    }

    std::string point()
    {
        std::string p;
        // Coordinates run from 'a' to 'a'+boardSize-1, so size 19 gives 'a' to 's'.
        p += static_cast<char>('a' + below(options_.boardSize));
        p += static_cast<char>('a' + below(options_.boardSize));
        return p;
    }

    void node(long long moveIndex)
    {
        // Even indices are Black and odd are White; sibling variations share the same starting
        // index, so each starts with the same colour.
        out_ += moveIndex % 2 ? ";W[" : ";B[";
        // About 1% of moves get an empty value, which is a pass.
        if (!chance(0.01))
            out_ += point();
        out_ += "]";
        if (chance(options_.commentChance))
            comment();
        if (chance(options_.tagChance))
            out_ += "N[n" + std::to_string(moveIndex) + "]V[" + std::to_string(below(100)) + "]";
        if (chance(options_.markChance)) {
            static constexpr const char* kMarkups[] = {"MA", "TR", "CR"};
            out_ += kMarkups[below(3)];
            out_ += "[" + point() + "]";
            if (chance(0.5))
                out_ += "SYM[A,0x0000ff][" + point() + "]BG[0x00ff00][" + point() + "]";
        }
    }

    // Writes budget nodes: a chain, then (when nodes are left) a fork whose
    // variations share the rest. Recursion depth is bounded by maxNesting.
    void variation(long long budget, long long moveIndex, int nesting)
    {
        while (budget > 0) {
            node(moveIndex++);
            --budget;
            // A fork needs at least 2 nodes left and nesting below maxNesting, which bounds
            // recursion depth.
            if (budget > 1 && nesting < options_.maxNesting && chance(options_.branching))
                break;
        }
        if (budget <= 0)
            return;
        int children = 2 + below(2);
        std::vector<long long> shares(static_cast<std::size_t>(children), 0);
        // The first variation keeps most of the nodes, as a main line would.
        shares[0] = budget - budget / 4;
        // With budget 10 and 3 children, the main share is 10-2=8 and the rest is 2. Child 1 gets
        // 2/2=1 and child 2 gets the last 1.
        long long rest = budget - shares[0];
        for (int i = 1; i < children; ++i) {
            long long share = i + 1 == children ? rest : rest / 2;
            shares[static_cast<std::size_t>(i)] = share;
            rest -= share;
        }
        for (long long share : shares) {
            // Zero shares, as when budget 2 leaves rest 0, are skipped so that no empty "()" is
            // written.
            if (share <= 0)
                continue;
            out_ += "(";
            variation(share, moveIndex, nesting + 1);
            out_ += ")";
        }
    }

    // This holds a reference, so the options must outlive the Writer; generateSgf uses the Writer
    // only within the call.
    const GeneratorOptions& options_;
    std::mt19937_64 random_;
    std::string out_;
};

} // namespace

std::string generateSgf(const GeneratorOptions& options)
{
    return Writer(options).run();
}
