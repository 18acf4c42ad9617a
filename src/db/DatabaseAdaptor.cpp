#include "db/DatabaseAdaptor.h"

#include "base/DebugConsole.h"
#include "db/SqlIdentifier.h"
#include "db/SqlScriptReader.h"

#include <fstream>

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
        if (!reader.readLine(line))
            return false;
    }
    return true;
}

bool DatabaseAdaptor::setTableNames(const std::string& moves, const std::string& positions)
{
    if (!isSqlIdentifier(moves) || !isSqlIdentifier(positions))
        return false;
    movesTable_ = moves;
    positionsTable_ = positions;
    return true;
}
