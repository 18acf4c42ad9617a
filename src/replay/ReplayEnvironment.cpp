/*
 * Captures, compares and reapplies the environment a replay log was recorded under.
 * gatherEnvironment takes the game type from the search settings, the JLALG tag and SGF from the
 * record, and one encoded token per settings provider. verifyEnvironment compares such a capture
 * with a logged one, warning on tolerable differences and throwing through mismatch on the rest.
 * restoreSettings and argumentValue read the Arguments text back as blank-separated KEY:VALUE
 * tokens.
 */
#include "replay/ReplayEnvironment.h"

#include "config/BfsIni.h"
#include "config/IniSettings.h"
#include "config/ReplayConfigProvider.h"
#include "record/GameTree.h"
#include "record/GoSgfSerializer.h"
#include "record/TagTable.h"
#include "replay/ReplayDebugOutput.h"
#include "replay/ReplayMode.h"
#include "replay/ReplayNodePath.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace job_level {

namespace {

const char* const kWrongConfiguration = "ReplayAgent may start under wrong configuration";

// Empty parts are kept, so there is always at least one: "a;;b" gives "a", "", "b", and an empty
// text gives one empty part. The views point into the caller's text.
std::vector<std::string_view> splitAt(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t found = text.find(separator); found != std::string_view::npos;
         found = text.find(separator, start)) {
        parts.push_back(text.substr(start, found - start));
        start = found + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Unlike splitAt, a run of blanks is one break and no empty token is made: "  A:1 \t B:2 " gives
// "A:1" and "B:2".
std::vector<std::string_view> splitAtBlanks(std::string_view text)
{
    std::vector<std::string_view> tokens;
    std::size_t position = 0;
    auto isBlank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (position < text.size()) {
        while (position < text.size() && isBlank(text[position]))
            ++position;
        std::size_t start = position;
        while (position < text.size() && !isBlank(text[position]))
            ++position;
        if (position > start)
            tokens.push_back(text.substr(start, position - start));
    }
    return tokens;
}

std::string_view keyOf(std::string_view token)
{
    return token.substr(0, token.find(':'));
}

std::string_view valueOf(std::string_view token)
{
    std::size_t colon = token.find(':');
    return colon == std::string_view::npos ? std::string_view() : token.substr(colon + 1);
}

// 1 for the UCT family (UCT, MCTS), 2 for PNS, 0 for anything else.
int algorithmFamily(std::string_view value)
{
    // Plain substring tests in this order, so a value containing both "UCT" and "PNS" counts as
    // family 1.
    if (value.find("UCT") != std::string_view::npos || value.find("MCTS") != std::string_view::npos)
        return 1;
    if (value.find("PNS") != std::string_view::npos)
        return 2;
    return 0;
}

[[noreturn]] void mismatch(const char* what, std::string_view current, std::string_view logged)
{
    replayLog(kLevelError) << what;
    replayLog(kLevelError) << "current: " << current;
    replayLog(kLevelError) << "s3db:    " << logged;
    throw std::invalid_argument("verifyLogInfo: environment mismatch");
}

void warnEmpty(const char* warning)
{
    replayLog(kLevelInfo) << warning;
    replayLog(kLevelInfo) << kWrongConfiguration;
}

// A node is the text between semicolons. Differing nodes with the same head only warn, as
// "GM[1]SZ[19]" against "GM[1]SZ[9]"; different heads, as "B[pd]" against "W[pd]", are fatal. The
// shorter list is padded with empty nodes, so an extra node is fatal exactly when it has a head.
void verifySgf(const std::string& current, const std::string& logged)
{
    std::vector<std::string_view> now = splitAt(current, ';');
    std::vector<std::string_view> log = splitAt(logged, ';');
    std::size_t count = std::max(now.size(), log.size());
    now.resize(count);
    log.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (now[i] == log[i])
            continue;
        if (sgfNodeHead(now[i]) != sgfNodeHead(log[i]))
            mismatch("SGF mismatch!", now[i], log[i]);
        replayLog(kLevelInfo) << "warning: sgf mismatch (nonfatal?)";
        replayLog(kLevelInfo) << "current: " << now[i];
        replayLog(kLevelInfo) << "s3db:    " << log[i];
    }
    // Reached only when no node was fatal; the texts are known to differ, since verifyEnvironment
    // calls this only then.
    replayLog(kLevelInfo) << "warning: sgfs are not equal (ignorable extra data?)";
    replayLog(kLevelInfo) << kWrongConfiguration;
}

// Only keys in the logged text are checked, and a logged key missing from the current text passes.
// A changed MODE passes when both values fall in the same non-zero family, as logged MODE:UCT
// against current MODE:MCTS; any other changed value is fatal.
void verifyArguments(const std::string& current, const std::string& logged)
{
    std::vector<std::string_view> now = splitAtBlanks(current);
    for (std::string_view token : splitAtBlanks(logged)) {
        std::string_view key = keyOf(token);
        auto found
            = std::find_if(now.begin(), now.end(), [&](std::string_view t) { return keyOf(t) == key; });
        if (found == now.end() || valueOf(*found) == valueOf(token))
            continue;
        int family = algorithmFamily(valueOf(token));
        if (key == "MODE" && family != 0 && family == algorithmFamily(valueOf(*found)))
            continue;
        mismatch("Arguments mismatch!", current, logged);
    }
}

} // namespace

std::string_view sgfNodeHead(std::string_view node)
{
    std::size_t close = node.find(']');
    if (node.size() < 2 || node.find('[', 1) == std::string_view::npos || close == std::string_view::npos)
        return {};
    return node.substr(0, close + 1);
}

ReplayEnvironment gatherEnvironment(BaseNode& runRoot)
{
    ReplayEnvironment environment;
    environment.gameType = bfsIni().parameterSetName();
    BranchNode* root = topOfTree(&runRoot);
    // The algorithm tag is required; without it nothing is captured and no SGF is written.
    std::vector<std::string>* algorithm = root ? tagValues(root, "JLALG") : nullptr;
    if (!algorithm || algorithm->empty())
        throw std::invalid_argument("JLALG not found! UCT or PNS?");
    // Taken before writing the record, which flushes the tag cache.
    environment.arguments = "MODE:" + algorithm->front() + " ROOT:" + replayNodePath(&runRoot);
    environment.sgfData = writeSgf(root, GoSgfSerializer());
    // One " NAME:TEXT" token per provider, in configProviders()'s order; restoreSettings later
    // finds the provider by that name.
    for (const auto& [name, provider] : configProviders())
        environment.arguments += " " + name + ":" + provider->encodeConfig();
    return environment;
}

void verifyEnvironment(const ReplayEnvironment& current, const ReplayEnvironment& logged)
{
    // Fields are checked in this order and the first fatal difference throws, leaving later ones
    // unchecked. An empty logged field counts as never saved and only warns.
    if (current.gameType != logged.gameType) {
        if (logged.gameType.empty())
            warnEmpty("warning: game type is empty in s3db saving");
        else
            mismatch("GameType mismatch!", current.gameType, logged.gameType);
    }
    if (current.sgfData != logged.sgfData) {
        if (logged.sgfData.empty())
            warnEmpty("warning: sgf is empty in s3db saving");
        else
            verifySgf(current.sgfData, logged.sgfData);
    }
    if (current.arguments != logged.arguments) {
        if (logged.arguments.empty())
            warnEmpty("warning: configurations are empty in s3db saving");
        else
            verifyArguments(current.arguments, logged.arguments);
    }
}

std::optional<std::string> argumentValue(std::string_view arguments, std::string_view key)
{
    for (std::string_view token : splitAtBlanks(arguments)) {
        // The colon test keeps a bare word such as "ROOT" from matching with an empty value, which
        // keyOf alone would allow. Example: in "A:1 B:2" the key B gives "2"; an absent key gives
        // nullopt.
        if (token.find(':') != std::string_view::npos && keyOf(token) == key)
            return std::string(valueOf(token));
    }
    return std::nullopt;
}

// Tokens are applied left to right, and each failure is logged and skipped without stopping the
// rest. Every MODE token that parses replaces the mode so far, so the last valid one wins and a
// bad one keeps the earlier; no valid MODE gives nullopt.
std::optional<ReplayMode> restoreSettings(const std::string& arguments)
{
    std::optional<ReplayMode> mode;
    for (std::string_view token : splitAtBlanks(arguments)) {
        std::size_t colon = token.find(':');
        if (colon == std::string_view::npos) {
            replayLog(kLevelError) << "wrong argument format: " << token;
            continue;
        }
        std::string key(token.substr(0, colon));
        std::string value(token.substr(colon + 1));
        if (key == "MODE") {
            try {
                mode = ReplayMode::fromText(value);
            } catch (const std::invalid_argument&) {
                replayLog(kLevelError) << "unknown JL-type argument" << token;
            }
            continue;
        }
        if (key == "ROOT")
            continue;
        auto provider = configProviders().find(key);
        if (provider == configProviders().end()) {
            replayLog(kLevelError) << "ConfigProvider not exists: " << token;
            continue;
        }
        // A non-empty reply from checkConfig is the provider's reason for refusing, and
        // decodeConfig is then not called.
        std::string refusal = provider->second->checkConfig(value);
        if (!refusal.empty()) {
            replayLog(kLevelError) << "ConfigProvider refused " << key << ": " << refusal;
            continue;
        }
        replayLog(kLevelDebug) << "ConfigProvider: decoding " << token;
        if (provider->second->decodeConfig(value))
            replayLog(kLevelInfo) << "settings restored from the log: " << token;
        else
            replayLog(kLevelError) << "ConfigProvider could not decode " << token;
    }
    return mode;
}

} // namespace job_level
