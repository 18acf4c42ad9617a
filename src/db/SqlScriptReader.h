#pragma once

#include <functional>
#include <string>
#include <string_view>

// Splits a ".sql" script into statements, line by line.
//
// Format: "#" starts a remark that runs to the end of the line; "/*" ... "*/"
// is a remark that may span lines. Words are separated by white space and
// joined with one blank, so a statement may span several lines. A word that
// contains the delimiter (initially ";") ends the statement: with ";" the
// word is kept whole, with any other delimiter only its part before the
// delimiter is kept. The word "DELIMITER" makes the next word the delimiter
// and ends the line, so that a procedure body can hold ";".
class SqlScriptReader {
public:
    // Receives each complete statement; returns false to stop the script.
    using Executor = std::function<bool(const std::string& statement)>;

    explicit SqlScriptReader(Executor execute);

    // One line without its line end (a trailing "\r" is dropped). Returns
    // false when a statement was refused; no further line should be read.
    bool readLine(std::string_view line);

    const std::string& delimiter() const { return delimiter_; }
    // Words read since the last complete statement.
    const std::string& pendingText() const { return buffer_; }

private:
    std::string stripRemarks(std::string_view line);

    Executor execute_;
    std::string delimiter_ = ";";
    std::string buffer_;
    bool inBlockComment_ = false;
};
