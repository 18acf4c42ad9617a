#pragma once

// Numbers of the commands the document carries out (its command table,
// DocumentCommands). The other layers name their commands in their own
// CommandIds.h, all in this namespace.
namespace CommandId {
// Files and modes.
constexpr int kSave = 57603;
constexpr int kSaveAs = 57604;
constexpr int kReload = 57605;
constexpr int kEditMode = 57606;
constexpr int kSaveSubtreeAs = 57608;

// Navigation.
constexpr int kFirstMove = 32790;
constexpr int kMoveUp = 32791;
constexpr int kPreviousMoveLastPiece = 32792;
constexpr int kPreviousPiece = 32793;
constexpr int kNextPiece = 32796;
constexpr int kNextMoveLastPiece = 32797;
constexpr int kMoveDown = 32798;
constexpr int kLastMove = 32799;
constexpr int kLeftSibling = 32800;
constexpr int kRightSibling = 32801;
constexpr int kLargestChild = 32802;
constexpr int kLargerSibling = 32803;
constexpr int kFewerSibling = 32804;

// Editing.
constexpr int kDeletePiece = 32817;
constexpr int kDeleteMove = 32818;
constexpr int kInsertBranch = 32819;
constexpr int kRemoveBranch = 32820;
constexpr int kPrune = 32822;
constexpr int kDeleteAllComments = 32944;
constexpr int kDeleteAllTags = 32945;

// How keyword searches combine several keywords.
constexpr int kSearchAllKeywords = 32847;
constexpr int kSearchAnyKeyword = 32848;

// Node marks: set or clear mark k with kSetMark0 + k, go to it with kGoToMark0 + k.
constexpr int kSetMark0 = 33038;
constexpr int kGoToMark0 = 33048;
constexpr int kMarkSlots = 10;

// Board transformation.
constexpr int kRotate0 = 32823;
constexpr int kRotate90 = 32824;
constexpr int kRotate180 = 32825;
constexpr int kRotate270 = 32826;
constexpr int kRotateClockwise = 32827;
constexpr int kRotateCounterClockwise = 32828;
constexpr int kMirrorX = 32829;
constexpr int kMirrorY = 32830;
constexpr int kShiftUp = 32831;
constexpr int kShiftDown = 32832;
constexpr int kShiftLeft = 32833;
constexpr int kShiftRight = 32834;
constexpr int kResetTransform = 32835;
constexpr int kApplyTransform = 32836;

// Go engine simulation logs (the viewer of GoSimulationLogViewer.h).
constexpr int kOpenSimulationLog = 32895;
constexpr int kInsertOneSimulation = 32896;
constexpr int kDeleteOneSimulation = 32897;
constexpr int kInsertTenSimulations = 32898;
constexpr int kInsertHundredSimulations = 32899;
constexpr int kInsertThousandSimulations = 32900;
constexpr int kInsertMaximumSimulations = 32901;
constexpr int kExpandSimulation = 32902;
constexpr int kMostVisitedChild = 32903;
constexpr int kNextVisitSibling = 32904;
constexpr int kPreviousVisitSibling = 32905;
constexpr int kBestWinRateChild = 32906;
constexpr int kNextWinRateSibling = 32907;
constexpr int kPreviousWinRateSibling = 32908;
constexpr int kWorstWinRateChild = 32909;
constexpr int kLastIdDescendant = 32910;
constexpr int kFirstIdChild = 32912;
constexpr int kNextIdSibling = 32913;
constexpr int kPreviousIdSibling = 32914;
constexpr int kReturnToSimulation = 32915;
constexpr int kMarkSimulationRoot = 32916;
constexpr int kNextIdUnderRoot = 32917;
constexpr int kPreviousIdUnderRoot = 32918;
constexpr int kNextSimulation = 32919;
constexpr int kPreviousSimulation = 32920;
constexpr int kShowSelectionProcess = 57607;
} // namespace CommandId
