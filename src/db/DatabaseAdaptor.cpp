/*
 * Holds the parts of the database interface that need no engine: joining column texts, running a
 * script one statement at a time, checking table names, binding values by writing "?" marks as
 * literals, and nesting transactions with a depth counter. Engines supply query, execute,
 * quoteText and keyLiteral. runBound is the path that turns every bound call into plain text
 * unless an engine overrides it.
 */
#include "db/DatabaseAdaptor.h"

#include "base/DebugConsole.h"
#include "base/Numbers.h"
#include "db/SqlIdentifier.h"
#include "db/SqlScriptReader.h"

#include <fstream>

// For first 2, count 3 and column texts a, b, c the result is "a_b_c". A count below 1 never
// enters the loop.
std::string DatabaseAdaptor::getJoinedString(int first, int count) const
{
    std::string joined;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            joined += '_';
        joined += getString(first + i);
    }
    return joined;
}

bool DatabaseAdaptor::runScript(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        debugConsole() << "SQL script not found: " << path.string() << "\r\n";
        return false;
    }
    int lineNumber = 0;
    // lineNumber is captured by reference, so a message shows the number of the line read last
    // when the statement ran.
    SqlScriptReader reader([&](const std::string& statement) {
        int code = execute(statement);
        if (code != 0)
            debugConsole() << "SQL script " << path.string() << ", line " << lineNumber
                           << ": statement failed with code " << code << "\r\n";
        return code == 0;
    });
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        // The first false from the reader ends the script, and no later line is read.
        if (!reader.readLine(line))
            return false;
    }
    return true;
}

bool DatabaseAdaptor::setTableNames(const std::string& moves, const std::string& positions)
{
    // Both names are checked before either is stored, so a rejected pair leaves both unchanged.
    if (!isSqlIdentifier(moves) || !isSqlIdentifier(positions))
        return false;
    movesTable_ = moves;
    positionsTable_ = positions;
    return true;
}

namespace {

// Accepts an optional minus, digits, and optionally a point followed by digits. "-12.5" and "7"
// pass. "1.", ".5", "1e3", "1.2.3" and "" fail, because each part must be non-empty digits; a
// missing point counts as fraction "0".
bool isPlainDecimal(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "0" : text.substr(point + 1);
    auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return digits(whole) && digits(fraction);
}

} // namespace

std::string DatabaseAdaptor::withLiterals(const std::string& sql, std::span<const SqlValue> values) const
{
    std::string text;
    text.reserve(sql.size() + 24 * values.size());
    auto value = values.begin();
    // Inside a run quoted with ', " or `, a "?" is copied as text rather than taken as a mark. In
    // "SELECT '?' WHERE a = ?" only the second mark takes a value.
    char quote = 0;
    for (char c : sql) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == '?' && value != values.end()) {
            switch (value->kind()) {
            case SqlValue::Kind::Integer:
                text += formatInt(value->integerValue());
                break;
            case SqlValue::Kind::Key:
                text += keyLiteral(value->keyValue());
                break;
            case SqlValue::Kind::Number:
                // Anything but a plain decimal goes in as a text, so that no
                // value can change what the statement does.
                text += isPlainDecimal(value->textValue()) ? value->textValue()
                                                           : quoteText(value->textValue());
                break;
            case SqlValue::Kind::Text:
                text += quoteText(value->textValue());
                break;
            }
            // Each value fills exactly one mark, in order.
            ++value;
            continue;
        }
        text += c;
    }
    return text;
}

int DatabaseAdaptor::runBound(const std::string& sql, std::span<const SqlValue> values, bool returnsRows)
{
    // Every bound call costs one text build here. An engine that prepares statements can override
    // runBound to skip it.
    const std::string text = withLiterals(sql, values);
    return returnsRows ? query(text) : execute(text);
}

bool DatabaseAdaptor::beginTransaction()
{
    // The post-increment means only the step from depth 0 to 1 sends BEGIN. Nested begins return
    // the outcome of that outermost BEGIN.
    if (transactionDepth_++ > 0)
        return transactionBegun_;
    transactionBegun_ = execute("BEGIN;") == 0;
    return transactionBegun_;
}

bool DatabaseAdaptor::commitTransaction()
{
    // A commit at depth 0 sends nothing and returns true. Inner commits only lower the depth.
    if (transactionDepth_ == 0 || --transactionDepth_ > 0)
        return true;
    // An outermost commit whose BEGIN failed returns false without sending COMMIT.
    if (!transactionBegun_)
        return false;
    // Cleared before COMMIT so the flag is reset whatever COMMIT returns.
    transactionBegun_ = false;
    return execute("COMMIT;") == 0;
}
