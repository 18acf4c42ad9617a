#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Reads the whole file as bytes. Only regular files (or links to them) are
// read: a folder, a device or a pipe gives nothing, as does a file that
// cannot be opened or read; error (when given) then names the reason.
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::string* error = nullptr);

// Writes content to a temporary file in the target's folder, flushes it to
// disk and renames it over the target, so the target is either the old file
// or the complete new one, never a truncated mix. Keeps the permissions of an
// existing target. On failure returns false, leaves the target untouched and
// sets error (when given) to a text naming the failed step.
bool writeFileAtomically(
    const std::filesystem::path& path, std::string_view content, std::string* error = nullptr);
