// jl-broker: a broker of the grid for the editor's job-level search. It
// speaks the editor's broker protocol to clients and runs their jobs on
// engine processes of this machine or on jl-worker processes through NATS.
#include "engine-runner/HostFacts.h"
#include "engine-runner/PollLoop.h"
#include "jl-broker/AccountStore.h"
#include "jl-broker/Broker.h"
#include "jl-broker/BrokerServer.h"
#include "jl-broker/LocalEnginePool.h"
#include "jl-broker/NatsWorkerPool.h"
#include "jl-broker/PasswordInput.h"
#include "nats-jobs/NatsClient.h"

#include <charconv>
#include <ctime>
#include <iostream>
#include <memory>
#include <nats/nats.h>
#include <random>
#include <unistd.h>

namespace {

// The default is the loopback address, so only clients on this machine can connect unless --listen
// says otherwise.
constexpr const char* kDefaultListen = "127.0.0.1:7622";
constexpr const char* kDefaultAccounts = "jl-broker.accounts";

// Prints both command forms and returns exit code 2, which the callers pass straight back to main.
int usage()
{
    std::cerr
        << "usage: jl-broker [--listen HOST:PORT] [--accounts FILE] (--engine PROGRAM [--slots N] | --nats "
           "URL)\n"
           "       jl-broker adduser NAME [--accounts FILE]\n"
           "  --listen: where clients connect (default "
        << kDefaultListen
        << "; port 0 picks a free port)\n"
           "  --accounts: the users' file (default "
        << kDefaultAccounts
        << ")\n"
           "  --engine: run jobs as processes of PROGRAM here, --slots at once (default: one per core)\n"
           "  --nats: hand jobs to jl-worker processes through the NATS server at URL\n"
           "  adduser: adds NAME or sets its password, read from the terminal or standard input\n";
    return 2;
}

// Each line gets a local time stamp such as "YYYY-MM-DD HH:MM:SS". localtime_r avoids the static
// tm that localtime shares, and std::endl flushes so each line appears at once.
void logLine(const std::string& line)
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::cerr << stamp << " jl-broker: " << line << std::endl;
}

// Exit code 2 means bad arguments or a bad name; 1 means the store, the password input or the
// write failed.
int addUser(const std::vector<std::string>& args)
{
    std::string name;
    std::string accountsFile = kDefaultAccounts;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A bare word is taken as the name only once, so "adduser a b" goes to usage, as do a
        // trailing "--accounts" with no value and any unknown option.
        if (args[i] == "--accounts" && i + 1 < args.size())
            accountsFile = args[++i];
        else if (name.empty() && args[i].rfind("--", 0) != 0)
            name = args[i];
        else
            return usage();
    }
    // An empty name, which is what remains when no NAME was given, fails here as well.
    if (!broker::AccountStore::validName(name)) {
        std::cerr << "jl-broker: a user name is 1 to 64 letters, digits, '_', '-' or '.'\n";
        return 2;
    }
    std::string error;
    // The store is loaded before the password is asked for, so a broken accounts file is reported
    // before the user types anything.
    auto store = broker::AccountStore::load(accountsFile, error);
    if (!store) {
        std::cerr << "jl-broker: " << error << "\n";
        return 1;
    }
    std::optional<std::string> password = broker::readNewPassword(error);
    // A nullopt carries its message in error. An empty password gets its own message.
    if (!password || password->empty()) {
        std::cerr << "jl-broker: " << (password ? "the password is empty" : error) << "\n";
        return 1;
    }
    // Checked before setPassword so that the output can say whether the user was added or had the
    // password changed.
    bool existed = store->contains(name);
    if (!store->setPassword(name, *password, error)) {
        std::cerr << "jl-broker: " << error << "\n";
        return 1;
    }
    std::cout << (existed ? "password changed for " : "added user ") << name << " in " << accountsFile
              << "\n";
    return 0;
}

// Splits at the last colon so that IPv6 literals keep their inner colons: "[::1]:7622" gives host
// "::1" and port "7622". Brackets are removed only when both are present. It fails on no colon, an
// empty port such as "host:", or an empty host such as ":7622".
bool splitHostPort(const std::string& text, std::string& host, std::string& port)
{
    std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon + 1 == text.size())
        return false;
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    return !host.empty();
}

int serve(const std::vector<std::string>& args)
{
    std::string listen = kDefaultListen;
    std::string accountsFile = kDefaultAccounts;
    std::string engine;
    std::string natsUrl;
    // Defaults to the core count. --slots is used only by the local engine pool.
    int slots = standin::describeHost().cores;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Every option takes exactly one value, so a lone last option goes to usage.
        if (i + 1 >= args.size())
            return usage();
        const std::string& option = args[i];
        const std::string& value = args[++i];
        if (option == "--listen")
            listen = value;
        else if (option == "--accounts")
            accountsFile = value;
        else if (option == "--engine")
            engine = value;
        else if (option == "--nats")
            natsUrl = value;
        else if (option == "--slots") {
            // The whole value must parse and lie between 1 and 1024, so "4x", "" and "0" are all
            // rejected.
            auto result = std::from_chars(value.data(), value.data() + value.size(), slots);
            if (result.ec != std::errc() || result.ptr != value.data() + value.size() || slots < 1
                || slots > 1024) {
                std::cerr << "jl-broker: --slots wants a number from 1 to 1024\n";
                return 2;
            }
        } else
            return usage();
    }
    // True when both are empty or both are given; exactly one must be set.
    if (engine.empty() == natsUrl.empty()) {
        std::cerr << "jl-broker: give either --engine PROGRAM or --nats URL\n";
        return 2;
    }
    std::string host, port;
    if (!splitHostPort(listen, host, port)) {
        std::cerr << "jl-broker: --listen wants HOST:PORT\n";
        return 2;
    }
    std::string error;
    auto accounts = broker::AccountStore::load(accountsFile, error);
    if (!accounts) {
        std::cerr << "jl-broker: " << error << "\n";
        return 1;
    }
    // An empty account store is only logged. The broker still starts.
    if (accounts->size() == 0)
        logLine("no accounts in " + accountsFile + ": add one with 'jl-broker adduser NAME'");

    standin::PollLoop loop;
    loop.stopOnSignals();
    std::unique_ptr<natsjobs::NatsClient> nats;
    std::unique_ptr<broker::WorkerBackend> backend;
    broker::NatsWorkerPool* natsPool = nullptr;
    if (!natsUrl.empty()) {
        std::random_device random;
        // For example "b4213x58217": the pid plus a random number below 1000000. It names the NATS
        // client, and NatsWorkerPool builds this broker's own subjects from it.
        std::string name = "b" + std::to_string(::getpid()) + "x" + std::to_string(random() % 1000000);
        nats = natsjobs::NatsClient::connect(loop, natsUrl, "jl-broker " + name, error);
        if (!nats) {
            std::cerr << "jl-broker: " << error << "\n";
            return 1;
        }
        auto pool = std::make_unique<broker::NatsWorkerPool>(loop, *nats, name);
        // Kept so that its start() can be called later, after the server is listening.
        natsPool = pool.get();
        backend = std::move(pool);
    } else {
        backend = std::make_unique<broker::LocalEnginePool>(loop, engine, slots);
    }

    // The server is the broker's SessionOutput, and the broker receives the server's documents.
    // setBroker must come before listen, because every accept calls the broker.
    broker::BrokerServer server(loop);
    broker::Broker broker(*accounts, *backend, server);
    broker.setLog(logLine);
    server.setBroker(broker);
    if (!server.listen(host, port, error)) {
        std::cerr << "jl-broker: " << error << "\n";
        return 1;
    }
    // Passes the real port, so "--listen host:0" hands the broker the port that was picked.
    broker.setListenAddress(host, std::to_string(server.port()));
    if (natsPool)
        natsPool->start();
    std::cout << "jl-broker listening on " << host << ":" << server.port() << std::endl;
    logLine(natsUrl.empty() ? "running jobs with " + engine + " on " + std::to_string(slots) + " slot(s)"
                            : "handing jobs to workers through " + natsUrl);
    // Runs until the loop stops. Locals are then destroyed in reverse order: broker, server,
    // backend, NATS client, loop.
    loop.run();
    logLine("stopped");
    return 0;
}

} // namespace

// A first argument of "adduser" selects the account command; anything else is parsed as server
// options. nats_Close runs on both paths and closes the NATS library.
int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    int result
        = !args.empty() && args.front() == "adduser" ? addUser({args.begin() + 1, args.end()}) : serve(args);
    nats_Close();
    return result;
}
