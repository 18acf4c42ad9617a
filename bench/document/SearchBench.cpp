// Searching every node of a ~1-million-node record: keyword counts and
// logic-expression counts as the count command runs them, a forward search
// through the document that finds nothing, and two baselines (a bare walk
// over the tree, and a code-page-blind std::string_view::find).
// Run: build/<release dir>/bench/document/search_bench
#include "document/DocumentSearch.h"
#include "document/GoEditorDoc.h"
#include "document/KeywordSearch.h"
#include "document/Preorder.h"
#include "document/expression/LogicExpression.h"
#include "record/GameTree.h"
#include "record/GoSgfParser.h"
#include "record/GoSgfSerializer.h"
#include "record/TagTable.h"
#include "sgf-gen/SgfGenerator.h"

#include <benchmark/benchmark.h>

namespace {

// Only the size asked of the generator. Counters use the node count of the parsed tree.
constexpr long long kNodes = 1'000'000;

// The record as Big5 text, so that matching goes through the double-byte rule.
const std::string& recordText()
{
    // Generated once per process. Comments and tags each appear on about one node in ten, as Big5
    // text.
    static const std::string text = [] {
        GeneratorOptions options;
        options.seed = 5;
        options.nodes = kNodes;
        options.branching = 0.002;
        options.commentChance = 0.1;
        options.tagChance = 0.1;
        options.big5 = true;
        return generateSgf(options);
    }();
    return text;
}

BranchNode* record()
{
    // Kept for the whole process: every benchmark searches the same record.
    static BranchNode* const root = [] {
        // The parse runs on first use. The tree is released from its owner, so it is never freed.
        TreeRoot tree = createRoot();
        GoSgfParser parser;
        parser.parseSgf(recordText(), tree.get());
        flushAllTags();
        return tree.release();
    }();
    return root;
}

// Items are nodes visited per round times rounds. Matches are those of the last round only.
void setCounters(benchmark::State& state, long long matches)
{
    state.SetItemsProcessed(state.iterations() * countNodes(record()));
    state.counters["matches"] = static_cast<double>(matches);
}

void bareWalk(benchmark::State& state)
{
    // The first call parses the record, so the one-time parse does not land in the first timed
    // round.
    record();
    long long bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        // Floor for every per-node search: the walk alone plus reading each comment's size.
        for (const BaseNode* node = record(); node; node = preorderNext(node))
            bytes += static_cast<long long>(node->comment.size());
        benchmark::DoNotOptimize(bytes);
    }
    setCounters(state, 0);
}

void naiveFind(benchmark::State& state)
{
    record();
    long long matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const BaseNode* node = record(); node; node = preorderNext(node))
            matches += node->comment.view().find("ko") != std::string_view::npos ? 1 : 0;
    }
    setCounters(state, matches);
}

void keywordCount(benchmark::State& state, std::int32_t mode, const std::string& text)
{
    record();
    KeywordSearch search;
    search.setSearchMode(mode);
    long long matches = 0;
    for (auto _ : state) {
        // Preparing the keywords sits inside the timed loop, so its cost is counted in every
        // round.
        search.prepare(text, CodePage::Big5);
        matches = 0;
        for (const BaseNode* node = record(); node; node = preorderNext(node))
            matches += search.matches(node->comment.view()) ? 1 : 0;
    }
    setCounters(state, matches);
}

void expressionCount(benchmark::State& state, const std::string& text)
{
    record();
    LogicExpression expression;
    long long matches = 0;
    for (auto _ : state) {
        // Compiled each round against the record's root and the Big5 code page, so compiling is
        // timed with the walk.
        if (!expression.compile(text, *record(), CodePage::Big5))
            state.SkipWithError(expression.message().c_str());
        matches = 0;
        for (const BaseNode* node = record(); node; node = preorderNext(node))
            matches += expression.evaluate(*node) ? 1 : 0;
    }
    setCounters(state, matches);
    // After timing, counts the nodes that hold cached tags, to show how many tables the
    // evaluations left behind.
    long long cached = 0;
    for (const BaseNode* node = record(); node; node = preorderNext(node))
        cached += hasCachedTags(node) ? 1 : 0;
    state.counters["tablesCachedAfter"] = static_cast<double>(cached);
}

// The document's search command over the whole tree: from the root to the
// end without a match.
class BenchHost : public DocumentHost {
public:
    void notifyViews(const UpdateHint&) override { }
    void setStatusPane(StatusBar, int, const std::string&) override { }
    void setTitle(const std::string&) override { }
    MessageAnswer ask(const std::string&, const std::string&, MessageButtons, MessageIcon) override
    {
        return MessageAnswer::Cancel;
    }
    void beep() override { ++beeps; }
    void setBackupTimer(int) override { }
    std::optional<std::filesystem::path> chooseSaveFile(const std::string&) override { return std::nullopt; }
    int beeps = 0;
};

void documentSearch(benchmark::State& state, const std::string& text)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "editor-search-bench.sgf";
    {
        // The document opens records only from a file, so the generated text is written out first.
        std::FILE* out = std::fopen(file.c_str(), "wb");
        std::fwrite(recordText().data(), 1, recordText().size(), out);
        std::fclose(out);
    }
    GoSgfParser parser;
    GoSgfSerializer serializer;
    GoEditorDoc document(parser, serializer);
    BenchHost host;
    document.setHost(&host);
    document.openDocument(file);
    for (auto _ : state) {
        // Each round starts from the root, so the forward search covers the whole tree every time.
        document.goToNode(document.root(), false, false);
        document.search().search(text, true);
    }
    state.SetItemsProcessed(state.iterations() * countNodes(document.root()));
    // Beeps add up over all rounds, so this is the total number of searches that ended without a
    // match.
    state.counters["notFound"] = host.beeps;
    // The host is declared after the document and so is destroyed first. Detaching it here keeps
    // the document from holding a dangling host.
    document.setHost(nullptr);
    std::filesystem::remove(file);
}

} // namespace

BENCHMARK(bareWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(naiveFind)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keywordCount, oneKeyword, KeywordSearch::kWholeText, "ko")->Unit(benchmark::kMillisecond);
// Three keywords, with a node counting when any one of them occurs.
BENCHMARK_CAPTURE(keywordCount, anyOfThree, KeywordSearch::kAnyKeyword, "ko good \xA5\x5C")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(expressionCount, comment, "\"ko\"")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(expressionCount, tags, "V[0] > 50 && N.find(\"n1\")")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(expressionCount, mixed, "(V[0] + 1) % 7 == 0 || \"bad\" && !\"good\"")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(documentSearch, keywordNotFound, "no such words")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(documentSearch, expressionNotFound, ":V[0] > 100")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
