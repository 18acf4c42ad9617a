#include "record/SubtreeFiles.h"

#include "base/DebugConsole.h"
#include "base/FileIo.h"
#include "base/Numbers.h"
#include "base/SgfEscape.h"
#include "record/RecordCodePage.h"
#include "record/SgfTokenizer.h"

namespace fs = std::filesystem;

namespace {

// One variation of the file: its nodes' texts (each without its ";"), the
// variation it lies in, and the variations inside it in file order. Record
// 0 is the game itself: the root node and the line up to the first fork.
struct SplitRecord {
    std::vector<std::string> nodes;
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

    SplitResult run()
    {
        if (!scan())
            return std::move(result_);
        computeSizes();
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
    // Reads the records from the token stream, so that "(" or ";" inside a
    // value is text and properties after a ")" stay with the variation it
    // closes. False (with a failure) when the text is not one whole game.
    bool scan()
    {
        const CodePage codePage = detectRecordCodePage(text_).codePage;
        SgfTokenizer tokenizer(text_, codePage);
        // Open variations: a record index, or -1 for a "(" whose first node
        // has not come yet.
        std::vector<int> open;
        std::string* target = nullptr;
        std::string id;
        bool gameClosed = false;
        SgfToken previous = SgfToken::End;
        for (;;) {
            const SgfToken token = tokenizer.next();
            switch (token) {
            case SgfToken::Open:
                if (gameClosed)
                    return refuse("it holds more than one game", tokenizer.tokenStart());
                open.push_back(-1);
                target = nullptr;
                break;
            case SgfToken::Semicolon: {
                if (open.empty())
                    return refuse("a node stands outside the game", tokenizer.tokenStart());
                if (open.back() < 0)
                    open.back() = startRecord(open);
                SplitRecord& record = records_[static_cast<std::size_t>(open.back())];
                record.nodes.emplace_back();
                target = &record.nodes.back();
                id.clear();
                break;
            }
            case SgfToken::Close: {
                if (open.empty())
                    return refuse("a \")\" closes nothing", tokenizer.tokenStart());
                const int closed = open.back();
                open.pop_back();
                // What follows a ")" belongs to the first node of the
                // variation it closes, as the reader has it.
                target = closed >= 0 ? &records_[static_cast<std::size_t>(closed)].nodes.front() : nullptr;
                gameClosed = open.empty();
                id.clear();
                break;
            }
            case SgfToken::Identifier:
                id = tokenizer.tokenText();
                break;
            case SgfToken::Value:
                if (!target || id.empty())
                    return refuse("a property stands outside a node", tokenizer.tokenStart());
                // The identifier once, then all its values.
                if (previous != SgfToken::Value)
                    *target += id;
                *target += '[';
                appendEscapedSgfValue(*target, tokenizer.valueText(), codePage);
                *target += ']';
                break;
            case SgfToken::Unexpected:
                return refuse("an unexpected character", tokenizer.tokenStart());
            case SgfToken::End:
                if (tokenizer.endedInValue())
                    return refuse("a value without its \"]\"", tokenizer.tokenStart());
                if (!open.empty() || records_.empty())
                    return refuse("the game is not closed", tokenizer.tokenStart());
                return true;
            }
            previous = token;
        }
    }

    int startRecord(const std::vector<int>& open)
    {
        const int index = static_cast<int>(records_.size());
        int parent = -1;
        for (auto it = open.rbegin(); it != open.rend() && parent < 0; ++it)
            parent = *it;
        // The variation started before this one gets its number, as the
        // files made by earlier versions have it.
        if (index > 1 && !records_.back().nodes.empty())
            records_.back().nodes.back() += "NODE[" + std::to_string(index - 1) + "]";
        if (parent >= 0)
            records_[static_cast<std::size_t>(parent)].children.push_back(index);
        records_.push_back(SplitRecord {{}, parent, {}});
        return index;
    }

    bool refuse(const std::string& why, std::size_t position)
    {
        fail("not split: the record is not one whole game (" + why + " at byte " + std::to_string(position)
            + "); nothing was written");
        return false;
    }

    // Records are in file order, so children come after their parent: one
    // backward pass gives every subtree size.
    void computeSizes()
    {
        size_.assign(records_.size(), 1);
        for (std::size_t k = records_.size(); k-- > 1;)
            size_[static_cast<std::size_t>(records_[k].parent)] += size_[k];
    }

    long long size(int k) const { return size_[static_cast<std::size_t>(k)]; }
    const SplitRecord& record(int k) const { return records_[static_cast<std::size_t>(k)]; }

    void appendNodes(std::string& out, int k, const std::string& extra = {}) const
    {
        const SplitRecord& r = record(k);
        for (std::size_t n = 0; n < r.nodes.size(); ++n) {
            out += ';';
            out += r.nodes[n];
            if (n + 1 == r.nodes.size())
                out += extra;
        }
    }

    void fail(const std::string& line)
    {
        debugConsole() << line << "\r\n";
        result_.failures.push_back(line);
    }

    static std::string subtreeName(int k) { return "Node_" + std::to_string(k) + ".sgf"; }

    // The variations inside record k, written as nested variations; with
    // split set, those small enough below a large one go to files of their
    // own. Iterative: nesting can be as deep as the file's.
    void appendChildren(std::string& out, int k, bool split)
    {
        std::vector<std::pair<int, std::size_t>> stack {{k, 0}};
        while (!stack.empty()) {
            auto& [current, next] = stack.back();
            const std::vector<int>& children = record(current).children;
            if (next == children.size()) {
                stack.pop_back();
                if (!stack.empty())
                    out += ')';
                continue;
            }
            const int child = children[next++];
            out += '(';
            if (split && size(current) > limit_ && size(child) <= limit_ && writeSubtreeFile(child)) {
                appendNodes(out, child, "SUBTREE[" + subtreeName(child) + "]");
                out += ')';
                continue;
            }
            appendNodes(out, child);
            stack.push_back({child, 0});
        }
    }

    void writeTopTree()
    {
        std::string out = "(";
        appendNodes(out, 0);
        appendChildren(out, 0, true);
        out += ')';
        result_.topTree = result_.directory / "TopTree.sgf";
        std::string error;
        if (writeFileAtomically(result_.topTree, out, &error))
            result_.written.insert(result_.written.begin(), result_.topTree);
        else
            fail(error);
    }

    // The line from the root down to the variation, then the variation with
    // everything inside it. Returns false (and reports) when the file could
    // not be written; the top file then keeps the variation itself.
    bool writeSubtreeFile(int k)
    {
        std::vector<int> line;
        for (int a = k; a >= 0; a = record(a).parent)
            line.push_back(a);
        std::string out = "(";
        for (auto it = line.rbegin(); it != line.rend(); ++it)
            appendNodes(out, *it);
        appendChildren(out, k, false);
        out += ')';
        const fs::path path = result_.directory / subtreeName(k);
        std::string error;
        if (!writeFileAtomically(path, out, &error)) {
            fail(error);
            return false;
        }
        result_.written.push_back(path);
        return true;
    }

    std::string_view text_;
    long long limit_;
    std::vector<SplitRecord> records_;
    std::vector<long long> size_;
    SplitResult result_;
};

} // namespace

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
    for (char& c : value)
        if (c == '\\')
            c = '/';
    fs::path relative(value);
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
