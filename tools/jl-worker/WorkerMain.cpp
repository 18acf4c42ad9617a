// jl-worker: runs the grid's jobs as engine processes, taking them from a
// NATS server that jl-broker hands them to.
#include "engine-runner/HostFacts.h"
#include "jl-worker/NatsWorker.h"
#include "nats-jobs/NatsJobSubjects.h"

#include <charconv>
#include <iostream>
#include <nats/nats.h>
#include <random>
#include <unistd.h>

namespace {

int usage()
{
    std::cerr
        << "usage: jl-worker --nats URL --engine PROGRAM [--slots N] [--name NAME] [--org ORGANIZATION]\n"
           "  URL: the NATS server, e.g. nats://127.0.0.1:4222\n"
           "  --slots: jobs run at once (default: one per core)\n";
    return 2;
}

std::string defaultName()
{
    std::random_device random;
    // Host name, process id and a random number give a name unlikely to clash when several workers
    // run on one machine or restart.
    return standin::describeHost().hostName + "-" + std::to_string(::getpid()) + "-"
        + std::to_string(random() % 100000);
}

int run(int argc, char** argv)
{
    std::string url;
    std::string name;
    worker::NatsWorker::Settings settings;
    // Defaults to one slot per core, as the usage text says; --slots overrides it.
    settings.slots = standin::describeHost().cores;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // Every option takes a value, so an option given last without one is a usage error.
        if (i + 1 >= argc)
            return usage();
        std::string value = argv[++i];
        if (option == "--nats")
            url = value;
        else if (option == "--engine")
            settings.engine = value;
        else if (option == "--name")
            name = value;
        else if (option == "--org")
            settings.organization = value;
        else if (option == "--slots") {
            auto result = std::from_chars(value.data(), value.data() + value.size(), settings.slots);
            // The whole value must parse, so "4x" or an empty value fail, and the count must lie
            // between 1 and 1024.
            if (result.ec != std::errc() || result.ptr != value.data() + value.size() || settings.slots < 1
                || settings.slots > 1024) {
                std::cerr << "jl-worker: --slots wants a number from 1 to 1024\n";
                return 2;
            }
        } else
            return usage();
    }
    if (url.empty() || settings.engine.empty())
        return usage();
    if (name.empty())
        name = defaultName();
    // Characters not allowed in a subject token become underscores, so the announced and printed
    // name matches the subjects the worker listens on.
    name = natsjobs::subjectToken(name);

    standin::PollLoop loop;
    loop.stopOnSignals();
    std::string error;
    auto nats = natsjobs::NatsClient::connect(loop, url, "jl-worker " + name, error);
    if (!nats) {
        std::cerr << "jl-worker: " << error << "\n";
        return 1;
    }
    worker::NatsWorker worker(loop, *nats, name, settings);
    worker.start();
    std::cout << "jl-worker " << name << " serving " << settings.slots << " slot(s) through " << url
              << std::endl;
    loop.run();
    // Reached once the loop stops, for example on a signal; stop leaves the queue group and says
    // goodbye while the client is still connected.
    worker.stop();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int result = run(argc, argv);
    // Releases the NATS library's global state after run has destroyed its client.
    nats_Close();
    return result;
}
