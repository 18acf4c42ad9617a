#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Splitting a record file too large to edit into a top file, "TopTree.sgf",
// and one file per large variation ("Node_<index>.sgf", in folders named
// after the variations above it). The top file refers to each sub-tree file
// with a SUBTREE property whose value uses backslashes between folder names,
// as records made elsewhere do. The split works on the text alone, without
// building a game tree.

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
// existing folder is reused). Variations whose subtree has at most limit
// records go to files of their own when their parent's subtree is larger.
SplitResult splitRecordFile(const std::filesystem::path& file, long long limit);
SplitResult splitRecordText(std::string_view text, const std::filesystem::path& directory, long long limit);

// The file that a SUBTREE value names, next to the open document. The value
// comes from the file, so it must stay inside the document's folder: an
// absolute path, "..", or a name not ending in ".sgf" is
// refused, as is a document without a file name. On refusal returns nothing
// and sets error to a text for the user.
std::optional<std::filesystem::path> subtreeFilePath(
    const std::filesystem::path& documentFile, std::string_view subtreeValue, std::string& error);
