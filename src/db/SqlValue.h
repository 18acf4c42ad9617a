#pragma once

#include <cstdint>
#include <string>

// A value for one "?" mark of a statement run with bound values (see
// DatabaseAdaptor::queryBound). A key reaches each engine in the form its
// tables store keys in. A number is a decimal text the caller formatted: the
// engine converts it exactly as it would convert the same text written into
// the statement.
class SqlValue {
public:
    enum class Kind { Integer, Key, Number, Text };

    static SqlValue integer(std::int64_t value) { return SqlValue(Kind::Integer, value, {}); }
    static SqlValue key(std::uint64_t key) { return SqlValue(Kind::Key, static_cast<std::int64_t>(key), {}); }
    static SqlValue number(std::string decimal) { return SqlValue(Kind::Number, 0, std::move(decimal)); }
    static SqlValue text(std::string text) { return SqlValue(Kind::Text, 0, std::move(text)); }

    Kind kind() const { return kind_; }
    std::int64_t integerValue() const { return integer_; }
    std::uint64_t keyValue() const { return static_cast<std::uint64_t>(integer_); }
    // The text of a number or a text.
    const std::string& textValue() const { return text_; }

private:
    SqlValue(Kind kind, std::int64_t integer, std::string text)
        : kind_(kind)
        , integer_(integer)
        , text_(std::move(text))
    {
    }

    Kind kind_;
    std::int64_t integer_;
    std::string text_;
};
