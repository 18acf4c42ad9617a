/*
 * Binds the Go search settings to one settings file and to one provider text. The constructor
 * reads the members through the list from fields(), and the destructor writes them back through
 * save(), so that list sets both the keys and their order in the file. encodeConfig and
 * decodeConfig both go through providerFields(), which has its own order and adds two flags the
 * file never holds. checkConfig looks only at the Log Path carried in a provider text.
 */
#include "config/GoMctsIni.h"

#include "config/IniFieldList.h"
#include "config/ProviderFields.h"

GoMctsIni::GoMctsIni(const std::filesystem::path& folder)
    : BaseIniParser(folder / kFileName)
    , ReplayConfigProvider(kProviderName)
{
    // Each listed member gets its file value, or the default given in fields() when the key is
    // missing.
    readFields(fields());
}

GoMctsIni::~GoMctsIni()
{
    // Writing back here means changes made to the members during the run reach the file when the
    // object goes away; the result of save() is dropped.
    save();
}

bool GoMctsIni::save()
{
    return writeFields(fields());
}

std::string GoMctsIni::encodeConfig()
{
    return providerFields().encode();
}

bool GoMctsIni::decodeConfig(const std::string& text)
{
    return providerFields().decode(text);
}

std::string GoMctsIni::checkConfig(const std::string& text)
{
    std::optional<std::string> path = providerFields().textOf(logPath, text);
    // When no Log Path can be taken from the text, the text is refused as unreadable.
    if (!path)
        return "unreadable settings";
    // An unchanged path is accepted even when it is absolute, so the default "H:" passes as long
    // as it stays the same.
    if (*path == logPath)
        return {};
    std::filesystem::path restored(*path);
    // Both tests are needed: a path such as "C:x" has a root name without being absolute, so
    // is_absolute alone would let it through.
    bool safe = !restored.is_absolute() && !restored.has_root_path();
    // Any ".." component refuses the path, as in "logs/../../x".
    for (const auto& part : restored)
        safe = safe && part != "..";
    for (char c : *path)
        safe = safe && static_cast<unsigned char>(c) >= 0x20;
    // An empty string means accepted; otherwise the message quotes the refused path.
    return safe ? std::string() : "Log Path outside the working folder: \"" + *path + "\"";
}

IniFieldList GoMctsIni::fields()
{
    const std::string parameter = "Parameter";
    const std::string constant = "Constant";
    IniFieldList list;
    // The chain order is the write order, and the last argument is the default for a missing key.
    list.add(parameter, "Max Cores", maxCores, -1)
        .add(parameter, "Node Limit", nodeLimit, 99999)
        .add(parameter, "Delayed Expand", delayedExpand, 15)
        .add(parameter, "White Simulation Times", whiteSimulationTimes, 3000)
        .add(parameter, "Black Simulation Times", blackSimulationTimes, 3000)
        .add(parameter, "AI Version", aiVersion, 0)
        .add(parameter, "Create Log", createLog, true)
        .add(parameter, "Load Log", loadLog, true)
        .add(parameter, "Check Ignored Moves", checkIgnoredMoves, true)
        .add(parameter, "Check AI Version", checkAiVersion, true)
        .add(parameter, "Check Simulation Times", checkSimulationTimes, true)
        .add(parameter, "Log Path", logPath, "H:")
        .add(parameter, "UCT N for visit count", uctNForVisitCount, 1)
        .add(parameter, "Load Root From DB", loadRootFromDb, false)
        .add(constant, "UCT Constant", uctConstant, 0.3)
        .add(constant, "V Constant", vConstant, 0.3)
        .add(constant, "Pre-update Mode", preUpdateMode, 0)
        .add(constant, "Use Additional DB Name", useAdditionalDbName, false)
        .add(constant, "Use Enhanced Flag", useEnhancedFlag, true)
        .add(constant, "Use DB Variance", useDbVariance, true)
        .add(constant, "Use Killer Move", useKillerMove, true)
        .add(constant, "Use Performance Test", usePerformanceTest, false)
        .add(constant, "Use HH", useHH, true);
    return list;
}

ProviderFields GoMctsIni::providerFields()
{
    ProviderFields text;
    // The position in this chain is the layout of the provider text, and encodeConfig and
    // decodeConfig both rebuild the same list, so adding or moving a field changes the format both
    // ways.
    text.add(uctConstant)
        .add(vConstant)
        .add(uctNForVisitCount)
        .add(maxCores)
        .add(nodeLimit)
        .add(delayedExpand)
        .add(aiVersion)
        .add(whiteSimulationTimes)
        .add(blackSimulationTimes)
        .add(unstoredFlag1)
        .add(unstoredFlag2)
        .add(createLog)
        .add(loadLog)
        .add(checkIgnoredMoves)
        .add(checkSimulationTimes)
        .add(checkAiVersion)
        .add(logPath)
        .add(loadRootFromDb)
        .add(useAdditionalDbName)
        .add(useEnhancedFlag)
        .add(useDbVariance)
        .add(useKillerMove)
        .add(usePerformanceTest)
        .add(useHH)
        .add(preUpdateMode);
    return text;
}
