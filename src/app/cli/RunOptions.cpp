/*
 * Turns the arguments of the run command into RunOptions, and RunOptions into the Request a
 * job-level run starts from. parseRunOptions reads the arguments in one pass and then checks which
 * combinations may go together. Only after that does it call parseDatabase, which splits the --db
 * text into the storage fields (mode, inMemory, sqliteFile and the MySQL parts). parseDatabase
 * reads options.cache, so every argument must be read before it runs. runRequest copies those
 * fields into the request, finds the table scripts and chooses the worker count and the run log
 * name.
 */
#include "app/cli/RunOptions.h"

#include "base/Numbers.h"
#include "db/SqlIdentifier.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>

namespace {

// Tries the forms in a fixed order. "sqlite::memory:" comes first because it also starts with
// "sqlite:" and would otherwise become a file named ":memory:".
bool parseDatabase(RunOptions& options, std::string& error)
{
    const std::string& text = options.database;
    if (text == "sqlite::memory:") {
        options.mode = StorageMode::SQLite;
        options.inMemory = true;
        return true;
    }
    // "sqlite:" is 7 characters, so a file name of at least one character must follow it. A bare
    // "sqlite:" falls through to the mysql check and fails there.
    if (text.rfind("sqlite:", 0) == 0 && text.size() > 7) {
        options.mode = StorageMode::SQLite;
        options.sqliteFile = text.substr(7);
        return true;
    }
    const std::string scheme = "mysql://";
    if (text.rfind(scheme, 0) != 0) {
        error = "--db must be sqlite:FILE, sqlite::memory: or mysql://USER@HOST:PORT/NAME";
        return false;
    }
    const std::string rest = text.substr(scheme.size());
    const std::size_t at = rest.find('@');
    const std::size_t slash = rest.find('/', at == std::string::npos ? 0 : at);
    // Searches backwards from the slash, so a colon inside the database name is never taken for
    // the port separator. colon < at rejects texts whose only colon lies in the user part.
    const std::size_t colon = rest.rfind(':', slash);
    if (at == std::string::npos || at == 0 || slash == std::string::npos || colon == std::string::npos
        || colon < at) {
        error = "--db mysql://USER@HOST:PORT/NAME: \"" + text + "\" is not of that form";
        return false;
    }
    options.mysqlUser = rest.substr(0, at);
    options.mysqlHost = rest.substr(at + 1, colon - at - 1);
    std::optional<std::int64_t> port = parseInt(rest.substr(colon + 1, slash - colon - 1));
    options.mysqlDatabase = rest.substr(slash + 1);
    if (options.mysqlHost.empty() || !port || *port < 1 || *port > 65535) {
        error = "--db: the host must not be empty and the port must be a number from 1 to 65535";
        return false;
    }
    if (!isDatabaseName(options.mysqlDatabase)) {
        error = "--db: the database name may use only letters, digits, \"_\" and \"$\"";
        return false;
    }
    options.mysqlPort = static_cast<int>(*port);
    // Both MySQL forms set inMemory, with or without --cache; cache only chooses SQLiteCache over
    // MySql.
    options.mode = options.cache ? StorageMode::SQLiteCache : StorageMode::MySql;
    options.inMemory = true;
    return true;
}

// Accepts 1 to 1,000,000,000, so the value always fits in an int. On failure into is left as it
// was.
bool positiveNumber(const std::string& text, int& into)
{
    std::optional<std::int64_t> value = parseInt(text);
    if (!value || *value < 1 || *value > 1'000'000'000)
        return false;
    into = static_cast<int>(*value);
    return true;
}

// The scripts that create the tables: ini/ below the working folder, else
// those installed with the program (../share/editor/ini), else the ones of
// the source tree the program was built from.
std::filesystem::path scriptFolder()
{
    std::filesystem::path local = "ini";
    if (std::filesystem::exists(local / "JL_SQLite_initialize.sql"))
        return local;
    std::error_code error;
    // Reads the program's own path through /proc. If that fails, error is set and the installed
    // folder is not tried.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed = program.parent_path() / ".." / "share" / "editor" / "ini";
        // The error_code overload makes a folder that cannot be read count as missing rather than
        // throw.
        if (std::filesystem::exists(installed / "JL_SQLite_initialize.sql", error))
            return installed.lexically_normal();
    }
    // The build-time folder is returned without checking that it exists.
    return EDITOR_INI_DIR;
}

} // namespace

job_level::JobLevelRun::Request runRequest(const RunOptions& options)
{
    job_level::JobLevelRun::Request request;
    request.storage.mode = options.mode;
    request.storage.inMemorySQLite = options.inMemory;
    // A file path means SQLite on disk, and that file is kept after the run.
    if (!options.sqliteFile.empty()) {
        request.storage.cacheFile = options.sqliteFile;
        request.storage.keepCacheFile = true;
    }
    request.storage.scriptFolder = scriptFolder();
    request.mysql.host = options.mysqlHost;
    request.mysql.port = options.mysqlPort;
    request.mysql.user = options.mysqlUser;
    request.mysql.database = options.mysqlDatabase;
    request.pool.program = options.engine;
    // 0 means one worker per core. hardware_concurrency can report 0, so std::max keeps the count
    // at 1 or more.
    request.pool.workers = options.workers > 0
        ? options.workers
        : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    request.search.bfs.appName = "JLGo";
    request.search.bfs.appVersion = "1";
    request.search.bfs.jobLimit = options.jobs;
    request.search.go.simulations = options.simulations;
    // "memory" for in-memory SQLite, the file's stem for SQLite on disk ("games.db" gives
    // "games"), and the MySQL database name for both MySql and SQLiteCache.
    request.search.go.runLogName = options.mode == StorageMode::SQLite
        ? (options.inMemory ? std::string("memory") : options.sqliteFile.stem().string())
        : options.mysqlDatabase;
    request.jobs.abortable = true;
    return request;
}

std::string runUsage()
{
    return "usage: editor-cli run FILE --node PATH --db "
           "sqlite:FILE|sqlite::memory:|mysql://USER@HOST:PORT/NAME\n"
           "         [--cache] (--engine PROGRAM [--workers N] | --broker HOST:PORT --user NAME)\n"
           "         [--jobs N] [--simulations N] [--out FILE] [--log FILE]\n"
           "  PATH: the moves from the root as find prints them (\"1:B[dd] 2:W[ce] 3:B[cc]\")\n"
           "  --cache: keep the tables in an SQLite cache in memory in front of MySQL\n"
           "  the MySQL password comes from EDITOR_DB_PASSWORD or is asked for on the terminal\n"
           "  --broker: the jobs go to a grid broker (jl-broker) as user NAME; the password comes from\n"
           "  EDITOR_BROKER_PASSWORD or is asked for on the terminal\n"
           "  --log: record the run into a new replay log (editor-cli replay plays it back)\n";
}

std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error)
{
    RunOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the value and moves i past it, so a value is never read as an
        // option. On the last argument it sets the error and reports failure.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--node") {
            if (!value(options.node))
                return std::nullopt;
        } else if (arg == "--db") {
            if (!value(options.database))
                return std::nullopt;
        } else if (arg == "--engine") {
            if (!value(text))
                return std::nullopt;
            options.engine = text;
        } else if (arg == "--broker") {
            if (!value(text))
                return std::nullopt;
            // Only the last colon splits host from port: "grid:7000" gives host "grid" and port
            // 7000. colon == 0 rejects an empty host.
            const std::size_t colon = text.rfind(':');
            std::optional<std::int64_t> port
                = colon == std::string::npos ? std::nullopt : parseInt(text.substr(colon + 1));
            if (colon == 0 || !port || *port < 1 || *port > 65535) {
                error = "--broker needs HOST:PORT with a port from 1 to 65535, not \"" + text + "\"";
                return std::nullopt;
            }
            options.brokerHost = text.substr(0, colon);
            options.brokerPort = static_cast<int>(*port);
        } else if (arg == "--user") {
            if (!value(options.brokerUser))
                return std::nullopt;
        } else if (arg == "--out") {
            if (!value(options.out))
                return std::nullopt;
        } else if (arg == "--log") {
            if (!value(text))
                return std::nullopt;
            options.log = text;
        } else if (arg == "--cache") {
            options.cache = true;
        } else if (arg == "--workers" || arg == "--jobs" || arg == "--simulations") {
            if (!value(text))
                return std::nullopt;
            // Chooses the field the number goes into. If an option is repeated, the last value
            // wins.
            int& into = arg == "--workers" ? options.workers
                : arg == "--jobs"          ? options.jobs
                                           : options.simulations;
            if (!positiveNumber(text, into)) {
                error = arg + " needs a positive number, not \"" + text + "\"";
                return std::nullopt;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (options.file.empty()) {
            options.file = arg;
        } else {
            error = "one record file only";
            return std::nullopt;
        }
    }
    // Required arguments are checked after the loop, so options may come in any order.
    if (options.file.empty() || options.node.empty() || options.database.empty()
        || (options.engine.empty() && options.brokerHost.empty())) {
        error = "FILE, --node, --db and --engine (or --broker) are needed";
        return std::nullopt;
    }
    // The broker host and the user must be given together or not at all.
    if (options.brokerHost.empty() != options.brokerUser.empty()) {
        error = "--broker and --user go together";
        return std::nullopt;
    }
    // positiveNumber only stores values of 1 or more, so workers > 0 means --workers was given.
    if (!options.brokerHost.empty() && (!options.engine.empty() || options.workers > 0)) {
        error = "--engine and --workers are for local workers; with --broker the broker's workers run the "
                "engine";
        return std::nullopt;
    }
    // Runs after the loop because it reads options.cache, and --cache may come after --db.
    if (!parseDatabase(options, error))
        return std::nullopt;
    // parseDatabase sets plain SQLite only for the two sqlite forms, so this refuses --cache with
    // any SQLite database.
    if (options.cache && options.mode == StorageMode::SQLite) {
        error = "--cache goes with a mysql:// database";
        return std::nullopt;
    }
    return options;
}
