/*
 * Tests the one-line text form that replay config providers encode and decode: a "[1]" prefix
 * followed by comma-separated fields. A table of four providers gives each one's factory, a change
 * to non-default values and its expected default text, and every case gets its own temporary
 * folder. The tests check default output, a round trip into a fresh object, and that broken text
 * is rejected with no side effects. They also check ProviderFields directly, for escaping and
 * lenient parsing.
 */
#include "config/BfsIni.h"
#include "config/Connect6MctsIni.h"
#include "config/Connect6PnsIni.h"
#include "config/GoMctsIni.h"
#include "config/ProviderFields.h"
#include "support/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One row per provider: name must equal providerName(), create builds the provider over a given
// folder, and a null defaultText means the default is checked another way.
struct ProviderCase {
    const char* name;
    std::function<std::unique_ptr<ReplayConfigProvider>(const std::filesystem::path&)> create;
    // Gives every kind of field a value other than its default.
    std::function<void(ReplayConfigProvider&)> change;
    const char* defaultText;
};

// The casts inside each change are valid only because the create in the same row builds that
// concrete type.
const ProviderCase kProviders[] = {
    {"BFS", [](const auto& folder) { return std::make_unique<BfsIni>(folder); },
        [](ReplayConfigProvider& provider) {
            auto& ini = static_cast<BfsIni&>(provider);
            ini.selectParameterSet("Go");
            ini.maxCores = 12;
            // The comma, blanks and percent sign must all be escaped, so that the encoded text has
            // no blank and still splits into the right fields.
            ini.appName = "My App, v2 100%";
            ini.appVersion = "";
        },
        "[1]Base,-1,200000,49,AppName,AppVersion,-1"},
    {"GOMCTS", [](const auto& folder) { return std::make_unique<GoMctsIni>(folder); },
        [](ReplayConfigProvider& provider) {
            auto& ini = static_cast<GoMctsIni&>(provider);
            ini.uctConstant = 0.125;
            ini.vConstant = 1e-7;
            ini.unstoredFlag1 = false;
            ini.unstoredFlag2 = true;
            ini.logPath = "C:\\Program Files\\logs";
            ini.preUpdateMode = 4;
            ini.useHH = false;
        },
        "[1]0.3,0.3,1,-1,99999,15,0,3000,3000,1,0,1,1,1,1,1,H:,0,0,1,1,1,0,1,0"},
    {"C6MCTS", [](const auto& folder) { return std::make_unique<Connect6MctsIni>(folder); },
        [](ReplayConfigProvider& provider) {
            auto& ini = static_cast<Connect6MctsIni&>(provider);
            ini.sleepTimer = 3;
            // "B:w" already appears in the default map text, so this replaces an entry, while the
            // next line adds a new key whose bar must be escaped to keep the map parseable.
            ini.xTable["B:w"] = 0.75;
            ini.vTable["new key|odd"] = 2;
        },
        "[1]-1,99999,15,0,-1,0.3,0.3,*|0.5|B:a_w|0.9|B:w|1|W:a_w|0.1|W:w|0|a-b:B1|0.6|a-b:B2|0.7|a-b:B3|0.8|"
        "a-b:W1|0.4|"
        "a-b:W2|0.3|a-b:W3|0.2|a-b:stable|0.5|a-b:unstable|0.5|,*|0.2|B:a_w|0.25|B:w|0|W:a_w|0.25|W:w|0|a-b:"
        "B1|0.1|"
        "a-b:B2|0.15|a-b:B3|0.2|a-b:W1|0.1|a-b:W2|0.15|a-b:W3|0.2|a-b:stable|0.05|a-b:unstable|0.25|"},
    {"C6PNS", [](const auto& folder) { return std::make_unique<Connect6PnsIni>(folder); },
        [](ReplayConfigProvider& provider) {
            auto& ini = static_cast<Connect6PnsIni&>(provider);
            ini.dbKeySleep = 9;
            ini.enableMySql = true;
            ini.whiteDisproofNumber["B:w"] = 299.5;
        },
        nullptr},
};

TEST(ProviderTextTest, DefaultTexts)
{
    for (const ProviderCase& c : kProviders) {
        TempFolder folder;
        auto provider = c.create(folder.path());
        EXPECT_EQ(provider->providerName(), c.name);
        if (c.defaultText) {
            EXPECT_EQ(provider->encodeConfig(), c.defaultText) << c.name;
        }
    }
    TempFolder folder;
    Connect6PnsIni pns(folder.path());
    std::string text = pns.encodeConfig();
    // rfind(prefix, 0) == 0 is a starts-with test, and the next check compares the last 15
    // characters.
    EXPECT_EQ(text.rfind("[1]-1,99999,15,0,15,2,1,1,1,1,1,1,1,1,1,0,1,1,1,0,-1,0,*|4|B:a_w|1|B:w|1|", 0), 0u)
        << text;
    EXPECT_EQ(text.substr(text.size() - 15), "a-b:unstable|5|");
}

TEST(ProviderTextTest, EncodedValuesDecodeIntoAFreshObject)
{
    for (const ProviderCase& c : kProviders) {
        TempFolder changedFolder;
        TempFolder freshFolder;
        auto changed = c.create(changedFolder.path());
        c.change(*changed);
        std::string text = changed->encodeConfig();
        // An escaped value must never leave a raw blank in the text.
        EXPECT_EQ(text.find(' '), std::string::npos) << text;
        auto fresh = c.create(freshFolder.path());
        ASSERT_TRUE(fresh->decodeConfig(text)) << c.name << ": " << text;
        // Re-encoding the fresh object must reproduce the text exactly, which shows every changed
        // field was carried over.
        EXPECT_EQ(fresh->encodeConfig(), text) << c.name;
    }
}

TEST(ProviderTextTest, BrokenTextsChangeNothing)
{
    for (const ProviderCase& c : kProviders) {
        TempFolder folder;
        auto provider = c.create(folder.path());
        const std::string before = provider->encodeConfig();
        // Cutting at the last comma loses at least the last field; for C6MCTS this removes the
        // whole second map.
        std::string lastFieldMissing = before.substr(0, before.rfind(','));
        std::string firstNumberSpoiled = before;
        // The BFS text starts with a set name, so its first number is the second field. For
        // "[1]Base,-1,200000,...", the first comma is at 7, the next is found at 10, and
        // characters 3..9 ("Base,-1") become "Base,Unlimited". The other providers replace
        // everything from index 3 up to the first comma with "x".
        std::size_t comma = before.find(',', c.name == std::string("BFS") ? before.find(',') + 1 : 0);
        firstNumberSpoiled.replace(3, comma - 3, c.name == std::string("BFS") ? "Base,Unlimited" : "x");
        // Each broken text must return false and leave the encoded output identical, so a decode
        // either applies all fields or none.
        for (const std::string& text : {lastFieldMissing, firstNumberSpoiled, std::string("no bracket")}) {
            EXPECT_FALSE(provider->decodeConfig(text)) << c.name << ": " << text;
            EXPECT_EQ(provider->encodeConfig(), before) << c.name;
        }
    }
}

TEST(ProviderTextTest, FieldsTextForm)
{
    int number = -1;
    bool flag = true;
    double real = 0.3;
    std::string words = "a b,c|d%e";
    ProviderFields::RealMap table = {{"z", 1}, {"B", 2}, {"a", 0.5}};
    ProviderFields fields;
    // add returns the same object so calls chain, and decode writes straight into these locals, as
    // the checks on number, flag and the rest show.
    fields.add(number).add(flag).add(real).add(words).add(table);
    // Blank, comma, bar and percent become %20, %2C, %7C and %25, the bool becomes 1, and the map
    // comes out in key order, with "B" before "a" because capitals sort first.
    EXPECT_EQ(fields.encode(), "[1]-1,1,0.3,a%20b%2Cc%7Cd%25e,B|2|a|0.5|z|1|");

    // Blanks around items, extra items, "%" without two hex digits, and map
    // entries that only add or replace.
    EXPECT_TRUE(fields.decode("junk]  7 , 0 ,1e-07, 100%ok%2 , a|1|new|3|, extra"));
    // The "junk]" prefix is accepted, which shows that anything up to "]" is skipped, and "0"
    // reads as false.
    EXPECT_EQ(number, 7);
    EXPECT_FALSE(flag);
    EXPECT_EQ(real, 1e-07);
    EXPECT_EQ(words, "100%ok%2");
    EXPECT_EQ(table, (ProviderFields::RealMap {{"z", 1}, {"B", 2}, {"a", 1}, {"new", 3}}));

    // Rejected in turn: a fractional int, a non-numeric real, a map with an odd item count, a
    // non-numeric map value, a missing field, and an int too large for its type.
    const char* broken[] = {"[1]1.5,0,0,x,", "[1]1,0,abc,x,", "[1]1,0,0,x,a|1|b|", "[1]1,0,0,x,a|x|",
        "[1]1,0,0,x", "[1]99999999999,0,0,x,"};
    for (const char* text : broken)
        EXPECT_FALSE(fields.decode(text)) << text;
    // Number stays 7, so failed decodes wrote nothing even into the fields that parsed before the
    // error.
    EXPECT_EQ(number, 7);
}

} // namespace
