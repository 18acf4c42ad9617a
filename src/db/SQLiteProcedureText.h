#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The two statement forms through which SQLite gets named procedures like
// those of the MySQL scripts:
//   PREPARE_STATEMENT <name> [INT|DOUBLE|TEXT ...] <sql>
//       prepares <sql> once under <name>, with one type word per parameter;
//       the first word that is not a type word starts the SQL text.
//   CALL <name>(<arg>, <arg>) or CALL <name> <arg> <arg>
//       runs the prepared statement with the arguments bound in order;
//       "(", ")", "," and white space all separate arguments, and ";" at the
//       very end is dropped.

enum class ParameterType { Int, Double, Text };

struct ProcedureDefinition {
    std::string name;
    std::vector<ParameterType> types;
    std::string sql;
};

struct ProcedureCall {
    std::string name;
    std::vector<std::string> arguments;
};

// The first white-space separated word of a statement.
std::string_view firstWord(std::string_view sql);

// Nothing when the text is not a PREPARE_STATEMENT with a name and SQL text.
std::optional<ProcedureDefinition> parseProcedureDefinition(std::string_view sql);
// Nothing when the text is not a CALL with a name.
std::optional<ProcedureCall> parseProcedureCall(std::string_view sql);
