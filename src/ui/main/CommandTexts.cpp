/*
 * Keeps the menu text, tool-bar tooltip and status-line prompt of each command id in one static
 * map, and turns an entry into a CommandText on request. commandText looks the id up, converts the
 * stored UTF-8 literals to QString and fills the prompt from the first non-empty source: an
 * explicit prompt, then the tooltip, then the menu text stripped by plainMenuText. Ids missing
 * from the map give three empty strings.
 */
#include "ui/main/CommandTexts.h"

#include "board/CommandIds.h"
#include "document/CommandIds.h"
#include "joblevel/CommandIds.h"
#include "ui/common/CommandIds.h"

#include <QRegularExpression>
#include <unordered_map>

namespace {

using namespace CommandId;

// One command's texts as UTF-8 literals; an empty string means the command has no such text, and a
// menu text may carry a parenthesised "(&X)" mnemonic and a tab followed by its accelerator.
struct Entry {
    const char* menu;
    // An empty tooltip makes commandText fall back to the plain menu text for the prompt.
    const char* toolTip;
    // Null: the prompt is the tooltip, or the menu text without its mnemonic
    // and accelerator.
    const char* prompt = nullptr;
};

// Built once, on the first call, as a function-local static; the language runs that initialisation
// exactly once even if threads race into it, and every call returns the same map, so comparing
// find() with end() across two calls is valid.
const std::unordered_map<int, Entry>& table()
{
    // Every entry gives only the menu text and the tooltip, so prompt stays null throughout and
    // each prompt is derived in commandText. Keys must be distinct: the initializer-list
    // constructor inserts in order, so if two ids share a value only the first entry is kept.
    static const std::unordered_map<int, Entry> entries {
        // Files, modes and the application.
        {kNew, {"開新檔案(&N)\tCtrl+N", "開新檔案"}},
        {kOpen, {"開啟舊檔(&O)...\tCtrl+O", "開啟舊檔"}},
        {kSave, {"儲存檔案(&S)\tCtrl+S", "儲存檔案"}},
        {kSaveAs, {"另存新檔(&A)...", ""}},
        {kReload, {"", "重讀檔案"}},
        {kEditMode, {"Edit Mode\tCtrl+E", "轉換編輯/唯獨模式"}},
        {kPass, {"Pass", "Pass"}},
        {kGameInfo, {"Game Info...", "Game Info"}},
        {kSaveSubtreeAs, {"", "將subtree儲存至檔案"}},
        {kAutoSaveOptions, {"", "自動存檔間隔(秒)"}},
        {kFirstRecentFile, {"最近使用的檔案", ""}},
        {kExit, {"結束(&X)", ""}},
        {kAbout, {"關於 Editor(&A)...", ""}},
        // Edit menu.
        {kUndo, {"復原(&U)\tCtrl+Z", ""}},
        {kCut, {"剪下(&T)\tCtrl+X", ""}},
        {kCopy, {"複製(&C)\tCtrl+C", ""}},
        {kPaste, {"貼上(&P)\tCtrl+V", ""}},
        // View menu.
        {kSmallBoard, {"Small", ""}},
        {kMiddleBoard, {"Middle", ""}},
        {kLargeBoard, {"Large", ""}},
        {kBoardSize7, {"7 * 7", ""}},
        {kBoardSize9, {"9 * 9", ""}},
        {kBoardSize13, {"13 * 13", ""}},
        {kBoardSize19, {"19 * 19", ""}},
        {kBoardSize25, {"25 * 25", ""}},
        {kBoardSize35, {"35 * 35", ""}},
        {kStoneNumberFont, {"Stone Number", ""}},
        {kCoordinateFont, {"Coordinate", ""}},
        {kDefaultFonts, {"Default", ""}},
        {kCommentFont, {"Comment", ""}},
        {kDefaultCommentFont, {"Default", ""}},
        {kBoardColour, {"Board", ""}},
        {kDefaultColour, {"Default", ""}},
        {kStonePictures, {"Show stone by image", ""}},
        {kMarkLastMove, {"Mark Last Move", ""}},
        {kConsoleDialog, {"Console Dialog", ""}},
        {kNodeInfoDialog, {"Node Info Dialog", ""}},
        {kTagDialog, {"Tag Dialog", ""}},
        {kReplayDialog, {"Replay Dialog", ""}},
        {kResetToolDialogs, {"Reset", ""}},
        // Find.
        {kSearchForward, {"", "往下搜尋關鍵字"}},
        {kSearchBackward, {"", "往上搜尋關鍵字"}},
        {kSearchAllKeywords, {"", "多個關鍵字搜尋時，需全部符合"}},
        {kSearchAnyKeyword, {"", "多個關鍵字搜尋時，只要其中一項符合"}},
        {kCountMatches, {"", "計算符合關鍵字的node數"}},
        {kSearchBox, {"", "Keywords, or an expression that starts with \":\""}},
        // Buttons kept in their places on the bars with nothing behind them
        // (always disabled): the tip says so.
        {kDebugButton, {"", "Not available"}},
        {kFindButton1, {"", "Not available"}},
        {kFindButton2, {"", "Not available"}},
        {kFindButton3, {"", "Not available"}},
        {kMctsButton8, {"", "Not available"}},
        {kMctsButton9, {"", "Not available"}},
        // Move.
        {kFirstMove, {"", "go to first move"}},
        {kMoveUp, {"", "move up"}},
        {kPreviousMoveLastPiece, {"", "move to last piece of previous move"}},
        {kPreviousPiece, {"", "move to previous piece"}},
        {kUpToUnexpandedBranch, {"", "move up to the branch which is unexpanded"}},
        {kDownToUnexpandedBranch, {"", "move down to the branch which is unexpanded"}},
        {kNextPiece, {"", "move to next piece"}},
        {kNextMoveLastPiece, {"", "move to last piece of next move"}},
        {kMoveDown, {"", "move down"}},
        {kLastMove, {"", "go to last move"}},
        {kLeftSibling, {"", "move to next sibling piece"}},
        {kRightSibling, {"", "move to last sibling piece"}},
        {kLargestChild, {"", "move to a child that its subtree consist of largest node"}},
        {kLargerSibling,
            {"", "move to the next sibling that its subtree consist of larger nodes than current"}},
        {kFewerSibling,
            {"", "move to the next sibling that its subtree consist of fewer nodes than current"}},
        // Edit.
        {kDeletePiece, {"", "delete current piece"}},
        {kDeleteMove, {"", "delete all pieces of this current move."}},
        {kDeleteAllComments, {"", "刪除所有nodes的comments"}},
        {kDeleteAllTags, {"", "刪除所有nodes的SGF Tag"}},
        {kInsertBranch, {"", "在目前node下面插入一個branch"}},
        {kRemoveBranch, {"", "從目前node下面移除一個branch"}},
        {kInsertNullMove, {"", "插入null move"}},
        {kPrune, {"", "刪除其他分枝，只保留目前的subtree"}},
        // Grid.
        {kConnectGrid, {"", "Connect to TARN"}},
        {kShowWorkers, {"", "Show worker status"}},
        {kShowJobs, {"", "Show job status"}},
        {kAbortJobs, {"", "Abort jobs"}},
        {kShowCrashedJob, {"", "Show crash job"}},
        {kLoginGrid, {"", "Login TARN"}},
        {kFindChildWithJob, {"", "Find child has job"}},
        {kFindSiblingWithJob, {"", "Find sibling has job"}},
        {kGridSettings, {"", "TARN configuration"}},
        {kGridCommandLine, {"", "TARN command line interface"}},
        {kResumeJobLevel, {"", "Resume job-level"}},
        {kPauseJobLevel, {"", "Pause job-level"}},
        {kStopJobLevel, {"", "Stop job-level"}},
        // AI PK, relocation.
        {kStartAiPk, {"", "Start AI PK"}},
        {kAiPkSettings, {"", "AI PK configuration"}},
        {kRedockBars, {"", "重製toolbar位置"}},
        // Databases.
        {kMySqlSource, {"", "Set MySQL dataBase IP source"}},
        {kMySqlHasPosition, {"", "Check whether current position is stored in MySQL DB"}},
        {kMySqlLoadChildren, {"", "Load children of current poistion from MySQL DB (One Level)"}},
        {kMySqlLoadSubtree, {"", "Load children of current postion from MySQL DB (All)"}},
        {kMySqlSavePosition, {"", "Save current position to MySQL DB"}},
        {kMySqlSaveSubtree, {"", "Save current and children postion to MySQL DB"}},
        {kOpenSQLite, {"", "Open SQLite database on localhost"}},
        {kSQLiteHasPosition, {"", "Check whether current position is stored in SQLite DB"}},
        {kSQLiteLoadChildren, {"", "Load children of current poistion from SQLite DB (One Level)"}},
        {kSQLiteLoadSubtree, {"", "Load children of current postion from SQLite DB (All)"}},
        {kSQLiteSavePosition, {"", "Save current position to SQLite DB"}},
        {kSQLiteSaveSubtree, {"", "Save current and children postion to SQLite DB"}},
        {kImportSqlFile, {"", "import sql file"}},
        {kInitializeJobTables, {"", "Initialize job-level tables"}},
        // Symbols.
        {kExtensionShown, {"", "開啟Extension"}},
        {kTextInput, {"", "輸入文字符號"}},
        {kBackgroundInput, {"", "輸入背景邊框"}},
        {kSymbolMode, {"", "符號模式/下棋模式"}},
        {kPickTextColour, {"", "選擇文字顏色"}},
        {kPickBackgroundColour, {"", "選擇背景顏色"}},
        {kSymbolTextBox, {"", "顯示已定義符號"}},
        // Sub-tree files.
        {kOpenSubtree, {"", "開啟目前Node之Sub Sgf"}},
        {kSplitFile, {"", "選取檔案進行Sub Sgf切割"}},
        {kSplitLimitBox, {"", "切割之Node數"}},
        // Board transformation.
        {kRotate0, {"", "盤面旋轉0度"}},
        {kRotate90, {"", "盤面旋轉90度"}},
        {kRotate180, {"", "盤面旋轉180度"}},
        {kRotate270, {"", "盤面旋轉270度"}},
        {kRotateClockwise, {"", "盤面順時針旋轉90度"}},
        {kRotateCounterClockwise, {"", "盤面逆時針旋轉90度"}},
        {kMirrorX, {"", "盤面左右映射"}},
        {kMirrorY, {"", "盤面上下映射"}},
        {kShiftUp, {"", "盤面向上移一列"}},
        {kShiftDown, {"", "盤面向下移一列"}},
        {kShiftLeft, {"", "盤面向左移一行"}},
        {kShiftRight, {"", "盤面向右移一行"}},
        {kResetTransform, {"", "盤面回復到原始狀態"}},
        {kApplyTransform, {"", "儲存盤面到真正的資料結構中"}},
        // Job-level search settings.
        {kBfsSettings, {"", "BFS configuration"}},
        // The resource string reads "/nConfigure Single Thread Settings", a
        // line break mistyped: the text after it is the tip.
        {kSingleThreadSettings, {"", "Configure Single Thread Settings"}},
        // Go.
        {kOpenSimulationLog, {"", "Open Go AI log file"}},
        {kInsertOneSimulation, {"", "Insert one move"}},
        {kDeleteOneSimulation, {"", "Delete one move"}},
        {kNextSimulation, {"", "Go to next move"}},
        {kPreviousSimulation, {"", "Go to last move"}},
        {kInsertTenSimulations, {"", "Insert 10 moves"}},
        {kInsertHundredSimulations, {"", "Insert 100 moves"}},
        {kInsertThousandSimulations, {"", "Insert 1000 moves"}},
        {kInsertMaximumSimulations, {"", "Insert maximum moves"}},
        {kShowSelectionProcess, {"", "顯示UCT選點過程"}},
        {kExpandSimulation, {"", "Expand simulation"}},
        {kMostVisitedChild, {"", "Go to most visit child"}},
        {kNextVisitSibling, {"", "Go to next visit child"}},
        {kPreviousVisitSibling, {"", "Go to last visit child"}},
        {kBestWinRateChild, {"", "移至勝率最高的child"}},
        {kNextWinRateSibling, {"", "移至勝率第n+1高的sibling"}},
        {kPreviousWinRateSibling, {"", "移至勝率第n-1高的sibling"}},
        {kWorstWinRateChild, {"", "移至勝率最低的child"}},
        {kFirstIdChild, {"", "Go to first ID child"}},
        {kNextIdSibling, {"", "Go to next ID sibling"}},
        {kPreviousIdSibling, {"", "Go to last ID sibling"}},
        {kLastIdDescendant, {"", "Go to last ID descendant"}},
        {kReturnToSimulation, {"", "Return to UCT"}},
        {kMarkSimulationRoot, {"", "Mark root"}},
        {kNextIdUnderRoot, {"", "Go to next ID under root"}},
        {kPreviousIdUnderRoot, {"", "Go to last ID under root"}},
        // Job-level runs.
        {kRunJobLevel, {"", "Run JL-MCTS"}},
        {kMctsSettings, {"", "MCTS configuration"}},
        {kPerformanceSettings, {"", "Performance configuration"}},
        {kReplayRun, {"", "Replay MCTS with log"}},
        {kSimulateJobResults, {"", "Simulate job results in files"}},
        {kSimulateSelection, {"", "Simulate selection"}},
        {kSimulateDispatch, {"", "Simulate dispatch"}},
        // Display options.
        {kShowBorder, {"", "是否顯示邊界"}},
        {kGridRange, {"", "設定顯示棋盤的格線範圍"}},
        {kNumberingMode, {"", "顯示1子棋/K子棋的編號模式"}},
        {kRenumber, {"", "是否從1開始編號棋子"}},
        {kNumberingBox, {"", "First numbered move (empty: no numbers)"}},
    };
    // Returned by reference; the map lives until the program exits.
    return entries;
}

// "開啟舊檔(&O)...\tCtrl+O" gives "開啟舊檔...".
QString plainMenuText(const QString& menu)
{
    // Keeps only what precedes the first tab, dropping the accelerator; a text without a tab is
    // kept whole, and an empty menu text gives an empty result.
    QString text = menu.section(QLatin1Char('\t'), 0, 0);
    // Matches an ampersand and any one character inside parentheses, the mnemonic form appended to
    // the Chinese menu texts; static so the pattern is compiled once.
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
    // Drops the whole parenthesised group, so a text ending in "(&X)" loses all four characters
    // rather than leaving "()" behind.
    text.remove(mnemonic);
    // Then drops any inline mnemonic marker, so "E&xit" would read "Exit"; a doubled "&&" is
    // removed as well and leaves no ampersand.
    text.remove(QLatin1Char('&'));
    return text;
}

} // namespace

// Builds the texts anew on every call; the caller gets its own QStrings.
CommandText commandText(int id)
{
    // One lookup; the map is never changed after it is built, so the iterator stays valid.
    auto it = table().find(id);
    if (it == table().end())
        return {};
    const Entry& entry = it->second;
    // fromUtf8 decodes the narrow literals, so the source must be compiled with a UTF-8 execution
    // character set for the Chinese texts to come out right; prompt starts empty and is chosen
    // below.
    CommandText text {QString::fromUtf8(entry.menu), QString::fromUtf8(entry.toolTip), {}};
    // Prompt order: explicit prompt, then a non-empty tooltip, then the plain menu text. kEditMode
    // has a tooltip, so its prompt is that tooltip; kSmallBoard has menu "Small" and no tooltip,
    // so its prompt is "Small"; an entry empty in both would get an empty prompt.
    if (entry.prompt)
        text.prompt = QString::fromUtf8(entry.prompt);
    else if (!text.toolTip.isEmpty())
        text.prompt = text.toolTip;
    else
        text.prompt = plainMenuText(text.menu);
    return text;
}
