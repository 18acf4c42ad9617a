#include "ui/main/ToolBarDefinitions.h"

const std::vector<ToolBarDefinition>& baseToolBarDefinitions()
{
    static const std::vector<ToolBarDefinition> definitions {
        {"ToolBarFile", "File", "File", "File Group", {57600, 57601, 57603, 33103, 57605, 57606, 57608}, {}},
        {"ToolBarDebug", "Debug", "Debug", "File Group", {32771}, {}},
        {"ToolBarFind", "find", "Find", "File Group",
            {32844, 32845, 32846, 32847, 32848, 32849, 0, 32850, 32851, 32853}, {{32844, 250, 100, ""}}},
        {"ToolBarMove", "Move", "Move", "Move Group",
            {32790, 32791, 32792, 32793, 32794, 32795, 32796, 32797, 32798, 32799, 0, 32800, 32801, 0, 32802,
                32803, 32804},
            {}},
        {"ToolBarEdit", "Edit", "Edit", "Move Group",
            {32817, 32818, 32944, 32945, 0, 32819, 32820, 0, 32821, 0, 32822}, {}},
        {"ToolBarGrid", "Grid", "Grid", "Move Group",
            {32864, 0, 32865, 32866, 32867, 32868, 32869, 32871, 32870, 33075, 33102, 33110, 33111}, {}},
        {"ToolBarAiPk", "AI PK", "AIpk", "Move Group", {32946, 32947}, {}},
        {"ToolBarRelocation", "Relocation", "Relocation", "Bar Group", {33009}, {}},
        {"ToolBarDB", "DB", "Database", "Database Group",
            {33020, 33021, 33022, 33023, 33024, 33025, 33027, 33028, 33029, 33030, 33031, 33032, 33105,
                33135},
            {}},
        {"ToolBarSymbol", "symbol", "symbolBasic", "Symbol Group",
            {33065, 33062, 33063, 33064, 0, 33066, 33067, 33068}, {{33068, 100, 500, ""}}},
        {"ToolBarSubSgf", "Debug", "SgfSpliter", "Sgf Spliter", {33107, 33108, 33109},
            {{33109, 100, 500, ""}}},
        {"ToolBarPosition", "Position", "position", "Transform",
            {32823, 32824, 32825, 32826, 0, 32827, 32828, 0, 32829, 32830, 0, 32831, 32832, 32833, 32834, 0,
                32835, 32836},
            {}},
        {"ToolBarBfs", "BFS", "BFS", "Job Level", {33116}, {}},
        {"ToolBarSingleThread", "Single Thread", "SingleThread", "Single Thread", {33119}, {}},
    };
    return definitions;
}

const ToolBarDefinition& goToolBarDefinition()
{
    static const ToolBarDefinition definition {"ToolBarGo", "Go", "go", "go",
        {32895, 32896, 32897, 32919, 32920, 32898, 32899, 32900, 32901, 57607, 32902, 32903, 32904, 32905,
            32906, 32907, 32908, 32909, 32912, 32913, 32914, 32910, 32915, 32916, 32917, 32918},
        {}};
    return definition;
}

const ToolBarDefinition& mctsToolBarDefinition()
{
    static const ToolBarDefinition definition {"ToolBarMcts", "MCTS", "mcts", "go",
        {32932, 32933, 33074, 33018, 33117, 33118, 33072, 33123, 33073}, {}};
    return definition;
}

const ToolBarDefinition& showToolBarDefinition()
{
    static const ToolBarDefinition definition {
        "ToolBarShow", "show", "show", "go", {32854, 32857, 32855, 32856, 0, 32858}, {{32858, 50, 150, "1"}}};
    return definition;
}
