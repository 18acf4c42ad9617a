#pragma once

#include <string_view>

// Names that are placed into SQL text (tables, columns, databases) never come
// from outside as they stand: they must pass these checks first, so that no
// name can change what a statement does.

// 1 to 64 characters of ASCII letters, digits and "_", not starting with a digit.
bool isSqlIdentifier(std::string_view name);

// A database name for use between backticks: 1 to 64 characters of ASCII
// letters, digits, "_" and "$".
bool isDatabaseName(std::string_view name);

// Identifiers separated by "," with optional blanks ("WinRate, UcbScore").
bool isColumnList(std::string_view list);

// An ORDER BY clause of identifiers, each optionally followed by ASC or DESC,
// separated by "," ("UcbScore DESC").
bool isOrderClause(std::string_view clause);
