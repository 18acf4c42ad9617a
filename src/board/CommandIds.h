#pragma once

// Numbers of the commands the board layer carries out: the symbol input of
// a board view (SymbolHandler). The other layers name their commands in
// their own CommandIds.h, all in this namespace.
namespace CommandId {
constexpr int kTextInput = 33062;
constexpr int kBackgroundInput = 33063;
constexpr int kSymbolMode = 33064;
constexpr int kExtensionShown = 33065;
constexpr int kPickTextColour = 33066;
constexpr int kPickBackgroundColour = 33067;
} // namespace CommandId
