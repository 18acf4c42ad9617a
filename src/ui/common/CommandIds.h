#pragma once

// Numbers of the commands the windows carry out, and of the commands the
// bars and menus show before anything carries them out. The other layers
// name their commands in their own CommandIds.h, all in this namespace.
namespace CommandId {
// The application.
constexpr int kNew = 57600;
constexpr int kOpen = 57601;
constexpr int kFirstRecentFile = 57616;
constexpr int kLastRecentFile = 57631;
constexpr int kAbout = 57664;
constexpr int kExit = 57665;

// Text boxes (the edit menu and the comment box's keys).
constexpr int kCopy = 57634;
constexpr int kCut = 57635;
constexpr int kPaste = 57637;
constexpr int kSelectAll = 57642;
constexpr int kUndo = 57643;

// The main frame: tool windows, bars, panes, the backup interval.
constexpr int kRedockBars = 33009;
constexpr int kAutoSaveOptions = 33103;
constexpr int kConsoleDialog = 33112;
constexpr int kNodeInfoDialog = 33113;
constexpr int kTagDialog = 33114;
constexpr int kReplayDialog = 33126;
constexpr int kResetToolDialogs = 33133;
constexpr int kNextPane = 57680;
constexpr int kPreviousPane = 57681;

// The search box and the searches that take its text.
constexpr int kSearchBox = 32844;
constexpr int kSearchForward = 32845;
constexpr int kSearchBackward = 32846;
constexpr int kCountMatches = 32849;

// Sub-tree files.
constexpr int kOpenSubtree = 33107;
constexpr int kSplitFile = 33108;
constexpr int kSplitLimitBox = 33109;

// The board view.
constexpr int kSmallBoard = 1163;
constexpr int kMiddleBoard = 1164;
constexpr int kLargeBoard = 1165;
constexpr int kBoardSize7 = 33010;
constexpr int kBoardSize9 = 1166;
constexpr int kBoardSize13 = 1167;
constexpr int kBoardSize19 = 1168;
constexpr int kBoardSize25 = 1169;
constexpr int kBoardSize35 = 1170;
constexpr int kStonePictures = 1172;
// A pass by the side to move (a number of this program's own).
constexpr int kPass = 34201;
// The root's game information (a number of this program's own).
constexpr int kGameInfo = 34202;
// The mark on the last move, on or off (a number of this program's own).
constexpr int kMarkLastMove = 34203;
constexpr int kStoneNumberFont = 33012;
constexpr int kCoordinateFont = 33013;
constexpr int kBoardColour = 33014;
constexpr int kDefaultColour = 33015;
constexpr int kDefaultFonts = 33016;
constexpr int kShowBorder = 32854;
constexpr int kNumberingMode = 32855;
constexpr int kRenumber = 32856;
constexpr int kGridRange = 32857;
constexpr int kNumberingBox = 32858;
constexpr int kSymbolTextBox = 33068;

// The tree view.
constexpr int kUpToUnexpandedBranch = 32794;
constexpr int kDownToUnexpandedBranch = 32795;

// The tab window: the comment font, the Tags page's buttons, the QuickIO
// page's buttons and its format choices kQuickIoFirstFormat + k.
constexpr int kCommentFont = 33011;
constexpr int kDefaultCommentFont = 33017;
constexpr int kAddTag = 33058;
constexpr int kRemoveTag = 33059;
constexpr int kAddValue = 33060;
constexpr int kRemoveValue = 33061;
constexpr int kQuickIoFirstFormat = 1140;
constexpr int kQuickIoExport = 1146;
constexpr int kQuickIoImport = 1147;
constexpr int kQuickIoClear = 1149;
constexpr int kQuickIoExportSubtree = 1185;

// Shown on the bars and in the menus; nothing carries them out yet. The
// layer that comes to carry one out moves its name into its own
// CommandIds.h.
constexpr int kDebugButton = 32771;
constexpr int kInsertNullMove = 32821;
constexpr int kFindButton1 = 32850;
constexpr int kFindButton2 = 32851;
constexpr int kFindButton3 = 32853;
// The grid client.
constexpr int kConnectGrid = 32864;
constexpr int kShowWorkers = 32865;
constexpr int kShowJobs = 32866;
constexpr int kAbortJobs = 32867;
constexpr int kShowCrashedJob = 32868;
constexpr int kLoginGrid = 32869;
constexpr int kFindSiblingWithJob = 32870;
constexpr int kFindChildWithJob = 32871;
constexpr int kGridSettings = 33075;
constexpr int kGridCommandLine = 33102;
// Engine matches.
constexpr int kStartAiPk = 32946;
constexpr int kAiPkSettings = 32947;
// The job-level databases.
constexpr int kMySqlSource = 33020;
constexpr int kMySqlHasPosition = 33021;
constexpr int kMySqlSavePosition = 33024;
constexpr int kMySqlSaveSubtree = 33025;
constexpr int kOpenSQLite = 33027;
constexpr int kSQLiteHasPosition = 33028;
constexpr int kSQLiteLoadChildren = 33029;
constexpr int kSQLiteSavePosition = 33031;
constexpr int kSQLiteSaveSubtree = 33032;
constexpr int kImportSqlFile = 33105;
// Job-level settings and runs.
constexpr int kBfsSettings = 33116;
constexpr int kSingleThreadSettings = 33119;
constexpr int kMctsSettings = 32933;
constexpr int kPerformanceSettings = 33074;
constexpr int kReplayRun = 33018;
constexpr int kMctsButton8 = 33123;
constexpr int kMctsButton9 = 33073;
} // namespace CommandId
