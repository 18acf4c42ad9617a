/*
 * Splits a large SGF record into a top file and per-variation files, each smaller than a limit
 * counted in records. Splitter::run scans the text into records (runs of nodes, each opened by
 * "(;") linked into a tree. It then computes where each subtree ends, creates the output folder
 * and writes TopTree.sgf. In that file, a variation too small to split further but under a
 * too-large parent becomes a SUBTREE[...] reference to its own file. subtreeFilePath turns such a
 * value back into a path beside the record. Failures are collected in the result rather than
 * stopping the split.
 */
#include "record/SubtreeFiles.h"

#include "base/DebugConsole.h"
#include "base/FileIo.h"
#include "base/Numbers.h"
#include "base/SgfEscape.h"
#include "record/BaseParser.h"
#include "record/SgfTokenizer.h"

namespace fs = std::filesystem;

namespace {

// One record per "(;" in the text; depth is the number of open parentheses at its first ";",
// counting the root's. Index 0 is a pseudo root standing for the header and is never written as a
// record.
struct SplitRecord {
    std::string text;
    int depth = -1;
    int parent = -1;
    std::vector<int> children;
};

class Splitter {
public:
    Splitter(std::string_view text, fs::path directory, long long limit)
        : text_(text)
        , limit_(limit)
    {
        result_.directory = std::move(directory);
    }

    // computeEnds must run after scan and before writeTopTree, which reads end_ to size subtrees
    // and skip them.
    SplitResult run()
    {
        scan();
        computeEnds();
        std::error_code error;
        fs::create_directories(result_.directory, error);
        if (error) {
            fail("cannot create the folder " + result_.directory.string() + ": " + error.message());
            return std::move(result_);
        }
        writeTopTree();
        return std::move(result_);
    }

private:
    void scan()
    {
        records_.push_back(SplitRecord {});
        // Searching from the third byte steps over the root's own "(;". The header is the root and
        // its properties up to the first variation. With no such "(", no record is made and
        // TopTree.sgf is written empty.
        std::size_t start = text_.size() > 2 ? text_.find('(', 2) : std::string_view::npos;
        header_ = start == std::string_view::npos ? std::string() : std::string(text_.substr(0, start));
        if (start == std::string_view::npos)
            return;
        // The code page found over the whole text serves both the tokenizer and the re-escaping of
        // each value.
        const CodePage codePage = detectRecordCodePage(text_);
        SgfTokenizer tokenizer(text_.substr(start), codePage);
        int depth = 0;
        int current = 0;
        int lastParent = -1;
        std::string id;
        SgfToken previous = SgfToken::End;
        for (SgfToken token = tokenizer.next(); token != SgfToken::End; token = tokenizer.next()) {
            switch (token) {
            case SgfToken::Open:
                ++depth;
                break;
            case SgfToken::Close:
                --depth;
                break;
            case SgfToken::Identifier:
                id = tokenizer.tokenText();
                break;
            case SgfToken::Value: {
                std::string& text = records_[static_cast<std::size_t>(current)].text;
                text += id;
                text += '[';
                // The tokenizer returns values unescaped, so they are escaped again. Soft line
                // breaks it removed stay removed.
                appendEscapedSgfValue(text, tokenizer.valueText(), codePage);
                text += ']';
                break;
            }
            case SgfToken::Semicolon:
                // A ";" right after a value is a further node of the same record. A ";" after "("
                // or another token starts a new record.
                if (previous == SgfToken::Value) {
                    records_[static_cast<std::size_t>(current)].text += ';';
                } else {
                    // Tags the record being left with its own index.
                    records_[static_cast<std::size_t>(current)].text
                        += "NODE[" + std::to_string(current) + "]";
                    const int parent = chooseParent(current, depth, lastParent);
                    const int index = static_cast<int>(records_.size());
                    records_[static_cast<std::size_t>(parent)].children.push_back(index);
                    records_.push_back(SplitRecord {{}, depth, parent, {}});
                    lastParent = parent;
                    current = index;
                }
                break;
            case SgfToken::Unexpected:
            case SgfToken::End:
                break;
            }
            previous = token;
        }
    }

    // Example: the current record has depth 3 and parent 5, and a new "(;" is met at depth 1. That
    // is neither deeper nor level, so the loop climbs two steps from record 5. It stops early at
    // the pseudo root 0.
    int chooseParent(int current, int depth, int lastParent) const
    {
        const SplitRecord& record = records_[static_cast<std::size_t>(current)];
        if (record.depth < depth)
            return current;
        if (record.depth == depth && lastParent >= 0)
            return lastParent;
        int parent = record.parent;
        for (int steps = record.depth - depth; steps > 0 && parent > 0; --steps)
            parent = records_[static_cast<std::size_t>(parent)].parent;
        return parent < 0 ? 0 : parent;
    }

    // end_[k] is the first record after k's subtree in file order. Records
    // are in file order, so children come after their parent: one backward
    // pass over the sizes gives every end.
    void computeEnds()
    {
        const std::size_t count = records_.size();
        std::vector<long long> size(count, 1);
        // Children have higher indices, so each size is complete before it is added to its parent.
        // Example: if 2 and 3 are children of 1 and 4 is a child of 3, then size[3]=2, size[1]=4,
        // end[1]=5.
        for (std::size_t k = count; k-- > 1;) {
            int parent = records_[k].parent;
            if (parent >= 0)
                size[static_cast<std::size_t>(parent)] += size[k];
        }
        end_.resize(count);
        for (std::size_t k = 0; k < count; ++k)
            end_[k] = k == 0 ? static_cast<long long>(count) : static_cast<long long>(k) + size[k];
    }

    long long subtreeSize(int k) const { return end_[static_cast<std::size_t>(k)] - k; }

    // Ancestors of record i from the topmost real record down to its parent.
    std::vector<int> ancestors(int i) const
    {
        std::vector<int> chain;
        for (int p = records_[static_cast<std::size_t>(i)].parent; p > 0;
             p = records_[static_cast<std::size_t>(p)].parent)
            chain.push_back(p);
        return {chain.rbegin(), chain.rend()};
    }

    // "Node_a\\Node_b\\" as it stands in a SUBTREE value (two backslashes,
    // which read back as one), and the matching real folder.
    std::string ancestorPathText(int i) const
    {
        std::string path;
        for (int a : ancestors(i))
            path += "Node_" + std::to_string(a) + "\\\\";
        return path;
    }

    fs::path ancestorFolder(int i) const
    {
        fs::path folder = result_.directory;
        for (int a : ancestors(i))
            folder /= "Node_" + std::to_string(a);
        return folder;
    }

    void fail(const std::string& line)
    {
        debugConsole() << line << "\r\n";
        result_.failures.push_back(line);
    }

    bool writeFile(const fs::path& path, const std::string& content)
    {
        std::string error;
        if (!writeFileAtomically(path, content, &error)) {
            fail(error);
            return false;
        }
        result_.written.push_back(path);
        return true;
    }

    // A count of zero or less, from a record deeper than the one before, closes nothing.
    static void closeParens(std::string& out, long long count)
    {
        if (count > 0)
            out.append(static_cast<std::size_t>(count), ')');
    }

    void writeTopTree()
    {
        std::string out = header_;
        const int count = static_cast<int>(records_.size());
        long long lastDepth = -1;
        for (int i = 1; i < count;) {
            const SplitRecord& record = records_[static_cast<std::size_t>(i)];
            // Closes the records left since the previous one. Example: previous depth 3 and this
            // depth 2 closes two. Equal depths close one. The first record, from -1, closes none.
            closeParens(out, lastDepth - record.depth + 1);
            lastDepth = record.depth;
            std::string text = record.text;
            int next = i + 1;
            // Only children of a parent larger than the limit are split off. The pseudo root's
            // size is the record count, so top-level variations qualify once the whole record
            // exceeds it.
            if (subtreeSize(record.parent) > limit_) {
                // A subtree still too large stays inline; its folder is made so that its split-off
                // children land inside it.
                if (subtreeSize(i) > limit_) {
                    std::error_code error;
                    fs::path folder = ancestorFolder(i) / ("Node_" + std::to_string(i));
                    fs::create_directories(folder, error);
                    if (error)
                        fail("cannot create the folder " + folder.string() + ": " + error.message());
                } else if (writeSubtreeFile(i)) {
                    text += "SUBTREE[" + ancestorPathText(i) + "Node_" + std::to_string(i) + ".sgf]";
                    // The subtree now lives in its file, so writing resumes after its last record.
                    next = static_cast<int>(end_[static_cast<std::size_t>(i)]);
                }
            }
            out += "(;";
            out += text;
            i = next;
        }
        // One more than the last depth, so the root's "(" from the header is closed too.
        closeParens(out, lastDepth + 1);
        result_.topTree = result_.directory / "TopTree.sgf";
        std::string error;
        if (writeFileAtomically(result_.topTree, out, &error))
            result_.written.insert(result_.written.begin(), result_.topTree);
        else
            fail(error);
    }

    // Returns false (and reports) when the file could not be written; the
    // top file then keeps the variation itself, so nothing is lost.
    bool writeSubtreeFile(int i)
    {
        const SplitRecord& record = records_[static_cast<std::size_t>(i)];
        std::string out = header_;
        // The file repeats the path from the root as one main line of nodes, then the record
        // itself, so it opens as a full game.
        for (int a : ancestors(i)) {
            out += ';';
            out += records_[static_cast<std::size_t>(a)].text;
        }
        out += ';';
        out += record.text;
        long long previousDepth = record.depth;
        const long long end = end_[static_cast<std::size_t>(i)];
        for (long long j = i + 1; j < end; ++j) {
            const SplitRecord& inner = records_[static_cast<std::size_t>(j)];
            if (inner.depth <= previousDepth)
                closeParens(out, previousDepth - inner.depth + 1);
            out += "(;";
            out += inner.text;
            previousDepth = inner.depth;
        }
        // Closes the open descendants back to the record's depth, plus the root's "(" from the
        // header.
        closeParens(out, previousDepth - record.depth + 1);

        fs::path folder = ancestorFolder(i);
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) {
            fail("cannot create the folder " + folder.string() + ": " + error.message());
            return false;
        }
        return writeFile(folder / ("Node_" + std::to_string(i) + ".sgf"), out);
    }

    std::string_view text_;
    long long limit_;
    std::string header_;
    std::vector<SplitRecord> records_;
    std::vector<long long> end_;
    SplitResult result_;
};

} // namespace

// Spaces and tabs around the number are dropped. Text that does not parse, or a number below 1,
// gives kDefaultSplitLimit.
long long splitLimitFromText(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    auto value = parseInt(text);
    return value && *value >= 1 ? *value : kDefaultSplitLimit;
}

SplitResult splitRecordText(std::string_view text, const fs::path& directory, long long limit)
{
    return Splitter(text, directory, limit).run();
}

SplitResult splitRecordFile(const fs::path& file, long long limit)
{
    fs::path directory = file;
    // The output folder is the file's path without its extension: "games/big.sgf" splits into
    // "games/big".
    directory.replace_extension();
    std::string error;
    auto text = readWholeFile(file, &error);
    if (!text) {
        SplitResult result;
        result.directory = directory;
        result.failures.push_back(error);
        return result;
    }
    return splitRecordText(*text, directory, limit);
}

std::optional<fs::path> subtreeFilePath(
    const fs::path& documentFile, std::string_view subtreeValue, std::string& error)
{
    if (documentFile.empty()) {
        error = "The record has no file name, so its sub-tree files cannot be found.";
        return std::nullopt;
    }
    std::string value(subtreeValue);
    // SUBTREE values use backslashes, as writeTopTree writes them. Example: "Node_3\Node_7.sgf"
    // becomes "Node_3/Node_7.sgf", joined to the record's own folder.
    for (char& c : value)
        if (c == '\\')
            c = '/';
    fs::path relative(value);
    // Rejected are empty, absolute or non-".sgf" names, and any name with an empty, ".", ".." or
    // root part.
    bool safe = !value.empty() && !relative.is_absolute() && relative.extension() == ".sgf";
    for (const fs::path& part : relative)
        if (part.empty() || part == ".." || part == "." || part == "/")
            safe = false;
    if (!safe) {
        error = "The sub-tree file name \"" + std::string(subtreeValue)
            + "\" does not name a file beside this record.";
        return std::nullopt;
    }
    return documentFile.parent_path() / relative;
}
