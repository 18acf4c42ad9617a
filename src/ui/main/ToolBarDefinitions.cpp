/*
 * Holds the tool bar layouts as static tables: one list for the bars every frame has, and three
 * single bars used by the Go frame. Each definition carries four names, its ordered command ids
 * and the settings of the boxes it contains. Each table is built on the first call and lives until
 * the program ends, so the returned references stay valid.
 */
#include "ui/main/ToolBarDefinitions.h"

#include "board/CommandIds.h"
#include "document/CommandIds.h"
#include "joblevel/CommandIds.h"
#include "ui/common/CommandIds.h"

using namespace CommandId;

const std::vector<ToolBarDefinition>& baseToolBarDefinitions()
{
    // Fourteen bars, in this order. A box id appears in a bar's command list and again in its last
    // list with that box's numbers: the search box read by the search commands, the symbol text
    // box, and the split limit box read by the sub-tree commands.
    static const std::vector<ToolBarDefinition> definitions {
        {"ToolBarFile", "File", "File", "File Group",
            {kNew, kOpen, kSave, kAutoSaveOptions, kReload, kEditMode, kSaveSubtreeAs}, {}},
        {"ToolBarDebug", "Debug", "Debug", "File Group", {kDebugButton}, {}},
        {"ToolBarFind", "find", "Find", "File Group",
            {kSearchBox, kSearchForward, kSearchBackward, kSearchAllKeywords, kSearchAnyKeyword,
                kCountMatches, 0, kFindButton1, kFindButton2, kFindButton3},
            {{kSearchBox, 250, 100, ""}}},
        {"ToolBarMove", "Move", "Move", "Move Group",
            {kFirstMove, kMoveUp, kPreviousMoveLastPiece, kPreviousPiece, kUpToUnexpandedBranch,
                kDownToUnexpandedBranch, kNextPiece, kNextMoveLastPiece, kMoveDown, kLastMove, 0,
                kLeftSibling, kRightSibling, 0, kLargestChild, kLargerSibling, kFewerSibling},
            {}},
        {"ToolBarEdit", "Edit", "Edit", "Move Group",
            {kDeletePiece, kDeleteMove, kDeleteAllComments, kDeleteAllTags, 0, kInsertBranch, kRemoveBranch,
                0, kInsertNullMove, 0, kPrune},
            {}},
        {"ToolBarGrid", "Grid", "Grid", "Move Group",
            {kConnectGrid, 0, kShowWorkers, kShowJobs, kAbortJobs, kShowCrashedJob, kLoginGrid,
                kFindChildWithJob, kFindSiblingWithJob, kGridSettings, kGridCommandLine, kResumeJobLevel,
                kPauseJobLevel, kStopJobLevel},
            {}},
        {"ToolBarAiPk", "AI PK", "AIpk", "Move Group", {kStartAiPk, kAiPkSettings}, {}},
        {"ToolBarRelocation", "Relocation", "Relocation", "Bar Group", {kRedockBars}, {}},
        {"ToolBarDB", "DB", "Database", "Database Group",
            {kMySqlSource, kMySqlHasPosition, kMySqlLoadChildren, kMySqlLoadSubtree, kMySqlSavePosition,
                kMySqlSaveSubtree, kOpenSQLite, kSQLiteHasPosition, kSQLiteLoadChildren, kSQLiteLoadSubtree,
                kSQLiteSavePosition, kSQLiteSaveSubtree, kImportSqlFile, kInitializeJobTables},
            {}},
        {"ToolBarSymbol", "symbol", "symbolBasic", "Symbol Group",
            {kExtensionShown, kTextInput, kBackgroundInput, kSymbolMode, 0, kPickTextColour,
                kPickBackgroundColour, kSymbolTextBox},
            {{kSymbolTextBox, 100, 500, ""}}},
        {"ToolBarSubSgf", "Debug", "SgfSpliter", "Sgf Spliter", {kOpenSubtree, kSplitFile, kSplitLimitBox},
            {{kSplitLimitBox, 100, 500, ""}}},
        {"ToolBarPosition", "Position", "position", "Transform",
            {kRotate0, kRotate90, kRotate180, kRotate270, 0, kRotateClockwise, kRotateCounterClockwise, 0,
                kMirrorX, kMirrorY, 0, kShiftUp, kShiftDown, kShiftLeft, kShiftRight, 0, kResetTransform,
                kApplyTransform},
            {}},
        {"ToolBarBfs", "BFS", "BFS", "Job Level", {kBfsSettings}, {}},
        {"ToolBarSingleThread", "Single Thread", "SingleThread", "Single Thread", {kSingleThreadSettings},
            {}},
    };
    // A function-local static is initialised once even with concurrent first calls, so every
    // caller shares one vector.
    return definitions;
}

const ToolBarDefinition& goToolBarDefinition()
{
    // The Go, MCTS and show bars share "go" as their fourth name, as other bars share a group name
    // such as "Move Group"; this bar opens with kOpenSimulationLog, the command that
    // SimulationLogCommands handles.
    static const ToolBarDefinition definition {"ToolBarGo", "Go", "go", "go",
        {kOpenSimulationLog, kInsertOneSimulation, kDeleteOneSimulation, kNextSimulation, kPreviousSimulation,
            kInsertTenSimulations, kInsertHundredSimulations, kInsertThousandSimulations,
            kInsertMaximumSimulations, kShowSelectionProcess, kExpandSimulation, kMostVisitedChild,
            kNextVisitSibling, kPreviousVisitSibling, kBestWinRateChild, kNextWinRateSibling,
            kPreviousWinRateSibling, kWorstWinRateChild, kFirstIdChild, kNextIdSibling, kPreviousIdSibling,
            kLastIdDescendant, kReturnToSimulation, kMarkSimulationRoot, kNextIdUnderRoot,
            kPreviousIdUnderRoot},
        {}};
    return definition;
}

const ToolBarDefinition& mctsToolBarDefinition()
{
    // kMctsSettings and kPerformanceSettings here are handled by SearchSettingsCommands, both
    // working on goMctsIni; kBfsSettings on the BFS bar is its third command.
    static const ToolBarDefinition definition {"ToolBarMcts", "MCTS", "mcts", "go",
        {kRunJobLevel, kMctsSettings, kPerformanceSettings, kReplayRun, kSimulateJobResults,
            kSimulateSelection, kSimulateDispatch, kMctsButton8, kMctsButton9},
        {}};
    return definition;
}

const ToolBarDefinition& showToolBarDefinition()
{
    // kNumberingBox is the only box whose last setting is non-empty ("1"); every other box carries
    // "".
    static const ToolBarDefinition definition {"ToolBarShow", "show", "show", "go",
        {kShowBorder, kGridRange, kNumberingMode, kRenumber, 0, kNumberingBox},
        {{kNumberingBox, 50, 150, "1"}}};
    return definition;
}
