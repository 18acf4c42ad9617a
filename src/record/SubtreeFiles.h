#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Splitting a record file too large to edit into a top file, "TopTree.sgf",
// and files "Node_<index>.sgf" beside it, one per variation that is small
// enough while the variation around it is not (index counts the variations
// in file order from 1). The top file keeps such a variation's own nodes, the
// last one with a SUBTREE property naming the file; the file holds the line
// from the root down to the variation and everything inside it, so joining
// the files back through their SUBTREE properties gives the original tree.
// The last node of every variation but the last one gets NODE[index], as
// earlier versions wrote it. The split reads the token stream (a "(" in a
// comment is text) without building a game tree, in time linear in what it
// writes, so files too large to edit can be split.

constexpr long long kDefaultSplitLimit = 150000;

// The limit typed by the user: a whole number of at least 1, after trimming;
// anything else gives the default.
long long splitLimitFromText(std::string_view text);

struct SplitResult {
    std::filesystem::path directory;
    std::filesystem::path topTree;
    // Every file written, the top file first.
    std::vector<std::filesystem::path> written;
    // One line per file or folder that could not be created.
    std::vector<std::string> failures;
    bool ok() const { return failures.empty(); }
};

// Splits the file into the folder named like it without its extension (an
// existing folder is reused). Variations with at most limit variations in
// them (themselves included) go to files of their own when the variation
// around them has more. A text that is not one whole game (unexpected
// characters, a cut-off value, a second game) is not split at all.
SplitResult splitRecordFile(const std::filesystem::path& file, long long limit);
SplitResult splitRecordText(std::string_view text, const std::filesystem::path& directory, long long limit);

// The file that a SUBTREE value names, next to the open document (older
// splits name it with folders, "Node_1\Node_5.sgf"). The value comes from
// the file, so it must stay inside the document's folder: an absolute path,
// "..", or a name not ending in ".sgf" is refused, as is a document without
// a file name. On refusal returns nothing and sets error to a text for the
// user.
std::optional<std::filesystem::path> subtreeFilePath(
    const std::filesystem::path& documentFile, std::string_view subtreeValue, std::string& error);
