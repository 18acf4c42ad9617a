/*
 * stripRemarks drops remarks from each line and carries an open block remark on to later lines.
 * The remaining words collect in buffer_ until a word holding the delimiter completes a statement
 * for the executor. The delimiter, the pending words and the block-remark state persist across
 * readLine calls, so lines must come in script order.
 */
#include "db/SqlScriptReader.h"

#include <utility>
#include <vector>

namespace {

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::vector<std::string_view> splitWords(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i]))
            ++i;
        std::size_t start = i;
        while (i < text.size() && !isSpace(text[i]))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

} // namespace

SqlScriptReader::SqlScriptReader(Executor execute)
    : execute_(std::move(execute))
{
}

std::string SqlScriptReader::stripRemarks(std::string_view line)
{
    std::string text(line);
    if (inBlockComment_) {
        std::size_t close = text.find("*/");
        if (close == std::string::npos)
            return {};
        text.erase(0, close + 2);
        inBlockComment_ = false;
    }
    for (;;) {
        std::size_t hash = text.find('#');
        std::size_t open = text.find("/*");
        if (open == std::string::npos || (hash != std::string::npos && hash < open))
            break;
        std::size_t close = text.find("*/", open + 2);
        if (close == std::string::npos) {
            text.erase(open);
            inBlockComment_ = true;
            break;
        }
        text.erase(open, close + 2 - open);
    }
    std::size_t hash = text.find('#');
    if (hash != std::string::npos)
        text.erase(hash);
    return text;
}

bool SqlScriptReader::readLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::string text = stripRemarks(line);
    std::vector<std::string_view> words = splitWords(text);
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        // Words before DELIMITER stay pending and words after its argument are dropped. With no
        // argument, the delimiter stays as it was.
        if (word == "DELIMITER") {
            if (i + 1 < words.size())
                delimiter_ = std::string(words[i + 1]);
            return true;
        }
        std::size_t at = word.find(delimiter_);
        if (at == std::string_view::npos) {
            buffer_ += word;
            buffer_ += ' ';
            continue;
        }
        // Words after the delimiter on the same line start the next statement. "SELECT 1" then
        // "FROM t;" gives "SELECT 1 FROM t;", and with delimiter "$$" the word "END$$" adds "END".
        buffer_ += delimiter_ == ";" ? word : word.substr(0, at);
        std::string statement = std::move(buffer_);
        buffer_.clear();
        if (!execute_(statement))
            return false;
    }
    return true;
}
