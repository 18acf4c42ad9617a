// What a settings file costs to save: every entry written with its own
// replacement of the file (one read, one atomic write each), against all
// entries written with one replacement. The files go to a folder below the
// working directory, so the figures include the disk's flush.
#include "base/Numbers.h"
#include "config/BaseIniParser.h"
#include "config/IniDocument.h"
#include "config/IniFieldList.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class BenchParser : public BaseIniParser {
public:
    using BaseIniParser::BaseIniParser;
    using BaseIniParser::writeFields;
    using BaseIniParser::writeInt;
};

class BenchFolder {
public:
    BenchFolder()
    {
        std::string pattern = "bench-ini-XXXXXX";
        if (::mkdtemp(pattern.data()))
            path_ = std::filesystem::absolute(pattern);
    }
    ~BenchFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// count int entries spread over four sections, as a settings object holds them.
struct Entries {
    explicit Entries(int count)
        : values(static_cast<std::size_t>(count))
    {
        for (int i = 0; i < count; ++i)
            fields.add("Section " + formatInt(i % 4), "Key " + formatInt(i), values[i], 0);
    }
    std::vector<int> values;
    IniFieldList fields;
};

void perEntry(benchmark::State& state)
{
    BenchFolder folder;
    BenchParser parser(folder.path() / "Bench.ini");
    Entries entries(static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (const IniFieldList::Field& field : entries.fields.fields())
            parser.writeInt(field.section, field.key, round);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void oneReplacement(benchmark::State& state)
{
    BenchFolder folder;
    BenchParser parser(folder.path() / "Bench.ini");
    Entries entries(static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int& value : entries.values)
            value = round;
        parser.writeFields(entries.fields);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The syntax alone: set every entry of a file in memory and render it.
void documentOnly(benchmark::State& state)
{
    Entries entries(static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        ++round;
        IniDocument document;
        for (const IniFieldList::Field& field : entries.fields.fields())
            document.set(field.section, field.key, formatInt(round));
        benchmark::DoNotOptimize(document.text());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(perEntry)->Arg(8)->Arg(73)->Unit(benchmark::kMillisecond);
BENCHMARK(oneReplacement)->Arg(8)->Arg(73)->Unit(benchmark::kMillisecond);
BENCHMARK(documentOnly)->Arg(8)->Arg(73)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
