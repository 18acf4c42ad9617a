/*
 * Builds the NATS subjects that workers and brokers talk on, first turning each name into a single
 * subject token.
 */
#include "nats-jobs/NatsJobSubjects.h"

namespace natsjobs {

std::string subjectToken(std::string_view text)
{
    std::string token;
    for (char c : text) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '_';
        // Dots, spaces and wildcards would split or widen a subject, so "my host.1" becomes
        // "my_host_1", and an empty name becomes "_".
        token += keep ? c : '_';
    }
    return token.empty() ? "_" : token;
}

std::string workerJobsSubject(std::string_view worker)
{
    return "jl.worker." + subjectToken(worker) + ".jobs";
}

std::string workerControlSubject(std::string_view worker)
{
    return "jl.worker." + subjectToken(worker) + ".control";
}

std::string brokerEventsSubject(std::string_view broker)
{
    return "jl.broker." + subjectToken(broker) + ".events";
}

std::string brokerAcceptSubject(std::string_view broker)
{
    return "jl.broker." + subjectToken(broker) + ".accept";
}

} // namespace natsjobs
