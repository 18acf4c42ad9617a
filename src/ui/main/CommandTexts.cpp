#include "ui/main/CommandTexts.h"

#include <QRegularExpression>
#include <unordered_map>

namespace {

struct Entry {
    const char* menu;
    const char* toolTip;
    // Null: the prompt is the tooltip, or the menu text without its mnemonic
    // and accelerator.
    const char* prompt = nullptr;
};

const std::unordered_map<int, Entry>& table()
{
    static const std::unordered_map<int, Entry> entries {
        // Files, modes and the application.
        {57600, {"開新檔案(&N)\tCtrl+N", "開新檔案"}},
        {57601, {"開啟舊檔(&O)...\tCtrl+O", "開啟舊檔"}},
        {57603, {"儲存檔案(&S)\tCtrl+S", "儲存檔案"}},
        {57604, {"另存新檔(&A)...", ""}},
        {57605, {"", "重讀檔案"}},
        {57606, {"", "轉換編輯/唯獨模式"}},
        {57608, {"", "將subtree儲存至檔案"}},
        {33103, {"", "", ""}},
        {57616, {"最近使用的檔案", ""}},
        {57665, {"結束(&X)", ""}},
        {57664, {"關於 Editor(&A)...", ""}},
        // Edit menu.
        {57643, {"復原(&U)\tCtrl+Z", ""}},
        {57635, {"剪下(&T)\tCtrl+X", ""}},
        {57634, {"複製(&C)\tCtrl+C", ""}},
        {57637, {"貼上(&P)\tCtrl+V", ""}},
        // View menu.
        {1163, {"Small", ""}},
        {1164, {"Middle", ""}},
        {1165, {"Large", ""}},
        {33010, {"7 * 7", ""}},
        {1166, {"9 * 9", ""}},
        {1167, {"13 * 13", ""}},
        {1168, {"19 * 19", ""}},
        {1169, {"25 * 25", ""}},
        {1170, {"35 * 35", ""}},
        {33012, {"Stone Number", ""}},
        {33013, {"Coordinate", ""}},
        {33016, {"Default", ""}},
        {33011, {"Comment", ""}},
        {33017, {"Default", ""}},
        {33014, {"Board", ""}},
        {33015, {"Default", ""}},
        {1172, {"Show stone by image", ""}},
        {33112, {"Console Dialog", ""}},
        {33113, {"Node Info Dialog", ""}},
        {33114, {"Tag Dialog", ""}},
        {33126, {"Replay Dialog", ""}},
        {33133, {"Reset", ""}},
        // Find.
        {32845, {"", "往下搜尋關鍵字"}},
        {32846, {"", "往上搜尋關鍵字"}},
        {32847, {"", "多個關鍵字搜尋時，需全部符合"}},
        {32848, {"", "多個關鍵字搜尋時，只要其中一項符合"}},
        {32849, {"", "計算符合關鍵字的node數"}},
        // Move.
        {32790, {"", "go to first move"}},
        {32791, {"", "move up"}},
        {32792, {"", "move to last piece of previous move"}},
        {32793, {"", "move to previous piece"}},
        {32794, {"", "move up to the branch which is unexpanded"}},
        {32795, {"", "move down to the branch which is unexpanded"}},
        {32796, {"", "move to next piece"}},
        {32797, {"", "move to last piece of next move"}},
        {32798, {"", "move down"}},
        {32799, {"", "go to last move"}},
        {32800, {"", "move to next sibling piece"}},
        {32801, {"", "move to last sibling piece"}},
        {32802, {"", "move to a child that its subtree consist of largest node"}},
        {32803, {"", "move to the next sibling that its subtree consist of larger nodes than current"}},
        {32804, {"", "move to the next sibling that its subtree consist of fewer nodes than current"}},
        // Edit.
        {32817, {"", "delete current piece"}},
        {32818, {"", "delete all pieces of this current move."}},
        {32944, {"", "刪除所有nodes的comments"}},
        {32945, {"", "刪除所有nodes的SGF Tag"}},
        {32819, {"", "在目前node下面插入一個branch"}},
        {32820, {"", "從目前node下面移除一個branch"}},
        {32821, {"", "插入null move"}},
        {32822, {"", "刪除其他分枝，只保留目前的subtree"}},
        // Grid.
        {32864, {"", "Connect to TARN"}},
        {32865, {"", "Show worker status"}},
        {32866, {"", "Show job status"}},
        {32867, {"", "Abort jobs"}},
        {32868, {"", "Show crash job"}},
        {32869, {"", "Login TARN"}},
        {32871, {"", "Find child has job"}},
        {32870, {"", "Find sibling has job"}},
        {33075, {"", "TARN configuration"}},
        {33102, {"", "TARN command line interface"}},
        {33110, {"", "Resume job-level"}},
        {33111, {"", "Pause job-level"}},
        // AI PK, relocation.
        {32946, {"", "Start AI PK"}},
        {32947, {"", "AI PK configuration"}},
        {33009, {"", "重製toolbar位置"}},
        // Databases.
        {33020, {"", "Set MySQL dataBase IP source"}},
        {33021, {"", "Check whether current position is stored in MySQL DB"}},
        {33022, {"", "Load children of current poistion from MySQL DB (One Level)"}},
        {33023, {"", "Load children of current postion from MySQL DB (All)"}},
        {33024, {"", "Save current position to MySQL DB"}},
        {33025, {"", "Save current and children postion to MySQL DB"}},
        {33027, {"", "Open SQLite database on localhost"}},
        {33028, {"", "Check whether current position is stored in SQLite DB"}},
        {33029, {"", "Load children of current poistion from SQLite DB (One Level)"}},
        {33030, {"", "Load children of current postion from SQLite DB (All)"}},
        {33031, {"", "Save current position to SQLite DB"}},
        {33032, {"", "Save current and children postion to SQLite DB"}},
        {33105, {"", "import sql file"}},
        // Symbols.
        {33065, {"", "開啟Extension"}},
        {33062, {"", "輸入文字符號"}},
        {33063, {"", "輸入背景邊框"}},
        {33064, {"", "符號模式/下棋模式"}},
        {33066, {"", "選擇文字顏色"}},
        {33067, {"", "選擇背景顏色"}},
        {33068, {"", "顯示已定義符號"}},
        // Sub-tree files.
        {33107, {"", "開啟目前Node之Sub Sgf"}},
        {33108, {"", "選取檔案進行Sub Sgf切割"}},
        {33109, {"", "切割之Node數"}},
        // Board transformation.
        {32823, {"", "盤面旋轉0度"}},
        {32824, {"", "盤面旋轉90度"}},
        {32825, {"", "盤面旋轉180度"}},
        {32826, {"", "盤面旋轉270度"}},
        {32827, {"", "盤面順時針旋轉90度"}},
        {32828, {"", "盤面逆時針旋轉90度"}},
        {32829, {"", "盤面左右映射"}},
        {32830, {"", "盤面上下映射"}},
        {32831, {"", "盤面向上移一列"}},
        {32832, {"", "盤面向下移一列"}},
        {32833, {"", "盤面向左移一行"}},
        {32834, {"", "盤面向右移一行"}},
        {32835, {"", "盤面回復到原始狀態"}},
        {32836, {"", "儲存盤面到真正的資料結構中"}},
        // Job-level search settings.
        {33116, {"", "BFS configuration"}},
        {33119, {"", "", "/nConfigure Single Thread Settings"}},
        // Go.
        {32895, {"", "Open Go AI log file"}},
        {32896, {"", "Insert one move"}},
        {32897, {"", "Delete one move"}},
        {32919, {"", "Go to next move"}},
        {32920, {"", "Go to last move"}},
        {32898, {"", "Insert 10 moves"}},
        {32899, {"", "Insert 100 moves"}},
        {32900, {"", "Insert 1000 moves"}},
        {32901, {"", "Insert maximum moves"}},
        {57607, {"", "顯示UCT選點過程"}},
        {32902, {"", "Expand simulation"}},
        {32903, {"", "Go to most visit child"}},
        {32904, {"", "Go to next visit child"}},
        {32905, {"", "Go to last visit child"}},
        {32906, {"", "移至勝率最高的child"}},
        {32907, {"", "移至勝率第n+1高的sibling"}},
        {32908, {"", "移至勝率第n-1高的sibling"}},
        {32909, {"", "移至勝率最低的child"}},
        {32912, {"", "Go to first ID child"}},
        {32913, {"", "Go to next ID sibling"}},
        {32914, {"", "Go to last ID sibling"}},
        {32910, {"", "Go to last ID descendant"}},
        {32915, {"", "Return to UCT"}},
        {32916, {"", "Mark root"}},
        {32917, {"", "Go to next ID under root"}},
        {32918, {"", "Go to last ID under root"}},
        // Job-level runs.
        {32932, {"", "Run JL-MCTS"}},
        {32933, {"", "MCTS configuration"}},
        {33074, {"", "Performance configuration"}},
        {33018, {"", "Replay MCTS with log"}},
        {33117, {"", "Simulate job results in files"}},
        {33118, {"", "Simulate selection"}},
        {33072, {"", "Simulate dispatch"}},
        // Display options.
        {32854, {"", "是否顯示邊界"}},
        {32857, {"", "設定顯示棋盤的格線範圍"}},
        {32855, {"", "顯示1子棋/K子棋的編號模式"}},
        {32856, {"", "是否從1開始編號棋子"}},
    };
    return entries;
}

// "開啟舊檔(&O)...\tCtrl+O" gives "開啟舊檔...".
QString plainMenuText(const QString& menu)
{
    QString text = menu.section(QLatin1Char('\t'), 0, 0);
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
    text.remove(mnemonic);
    text.remove(QLatin1Char('&'));
    return text;
}

} // namespace

CommandText commandText(int id)
{
    auto it = table().find(id);
    if (it == table().end())
        return {};
    const Entry& entry = it->second;
    CommandText text {QString::fromUtf8(entry.menu), QString::fromUtf8(entry.toolTip), {}};
    if (entry.prompt)
        text.prompt = QString::fromUtf8(entry.prompt);
    else if (!text.toolTip.isEmpty())
        text.prompt = text.toolTip;
    else
        text.prompt = plainMenuText(text.menu);
    return text;
}
