/*
 * Parses the PREPARE_STATEMENT and CALL forms with a small word scanner. takeWord skips white
 * space and cuts up to the next blank, moving the caller's view past the word. The leading
 * keywords and the type words are matched case-sensitively. Neither parser checks the SQL or the
 * arguments beyond splitting them.
 */
#include "db/SQLiteProcedureText.h"

namespace {

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view skipSpace(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

// Splits off the next word; text is left after it.
std::string_view takeWord(std::string_view& text)
{
    text = skipSpace(text);
    std::size_t end = 0;
    while (end < text.size() && !isSpace(text[end]))
        ++end;
    std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

std::optional<ParameterType> typeWord(std::string_view word)
{
    if (word == "INT")
        return ParameterType::Int;
    if (word == "DOUBLE")
        return ParameterType::Double;
    if (word == "TEXT")
        return ParameterType::Text;
    return std::nullopt;
}

bool isArgumentSeparator(char c)
{
    return c == '(' || c == ')' || c == ',' || isSpace(c);
}

} // namespace

std::string_view firstWord(std::string_view sql)
{
    return takeWord(sql);
}

std::optional<ProcedureDefinition> parseProcedureDefinition(std::string_view sql)
{
    if (takeWord(sql) != "PREPARE_STATEMENT")
        return std::nullopt;
    ProcedureDefinition definition;
    definition.name = std::string(takeWord(sql));
    for (;;) {
        // rest is taken before the word so the SQL text keeps the first non-type word. For
        // "PREPARE_STATEMENT getNode INT TEXT SELECT a FROM t WHERE b = ? AND c = ?" the types are
        // Int, Text and the SQL begins at SELECT.
        std::string_view rest = skipSpace(sql);
        std::string_view word = takeWord(sql);
        std::optional<ParameterType> type = typeWord(word);
        if (!type) {
            definition.sql = std::string(rest);
            break;
        }
        definition.types.push_back(*type);
    }
    while (!definition.sql.empty() && isSpace(definition.sql.back()))
        definition.sql.pop_back();
    // A text whose words after the name are all type words ends on the empty word with empty SQL,
    // and is refused here.
    if (definition.name.empty() || definition.sql.empty())
        return std::nullopt;
    return definition;
}

std::optional<ProcedureCall> parseProcedureCall(std::string_view sql)
{
    if (takeWord(sql) != "CALL")
        return std::nullopt;
    sql = skipSpace(sql);
    // Every trailing ";" and blank is stripped in any mix, so "CALL f(1);  ;" loses all of them.
    while (!sql.empty() && (isSpace(sql.back()) || sql.back() == ';'))
        sql.remove_suffix(1);
    ProcedureCall call;
    std::size_t nameEnd = 0;
    while (nameEnd < sql.size() && sql[nameEnd] != '(' && !isSpace(sql[nameEnd]))
        ++nameEnd;
    call.name = std::string(sql.substr(0, nameEnd));
    if (call.name.empty())
        return std::nullopt;
    std::size_t i = nameEnd;
    // Quotes have no meaning here. For "CALL f(1, 2.5)" the arguments are "1" and "2.5", and "CALL
    // f()" gives none.
    while (i < sql.size()) {
        while (i < sql.size() && isArgumentSeparator(sql[i]))
            ++i;
        std::size_t start = i;
        while (i < sql.size() && !isArgumentSeparator(sql[i]))
            ++i;
        if (i > start)
            call.arguments.emplace_back(sql.substr(start, i - start));
    }
    return call;
}
