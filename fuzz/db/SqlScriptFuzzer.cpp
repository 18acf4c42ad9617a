// Reads arbitrary bytes as a ".sql" script and every statement it yields as
// a CALL or PREPARE_STATEMENT text, the way the SQLite adaptor would.
#include "db/SQLiteProcedureText.h"
#include "db/SqlScriptReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int statements = 0;
    SqlScriptReader reader([&](const std::string& statement) {
        // Lines are joined with blanks: no statement spans raw lines.
        if (statement.find('\n') != std::string::npos)
            __builtin_trap();
        if (std::optional<ProcedureCall> call = parseProcedureCall(statement); call && call->name.empty())
            __builtin_trap();
        if (std::optional<ProcedureDefinition> definition = parseProcedureDefinition(statement);
            definition && (definition->name.empty() || definition->sql.empty()))
            __builtin_trap();
        // Every third statement is refused, as a failing one would be.
        return ++statements % 3 != 0;
    });
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (!reader.readLine(text.substr(start, end - start)))
            break;
        start = end + 1;
    }
    return 0;
}
