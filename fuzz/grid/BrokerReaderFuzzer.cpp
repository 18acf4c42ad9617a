// Reads bytes as the broker's codec reads a client's document, and checks
// that a parsed document printed again parses to the same tree.
#include "broker-codec/BrokerXml.h"
#include "broker-codec/ClientRequests.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Equal names, equal children and, for elements without children, equal
// text. (The printer does not print the text of an element with children.)
bool sameTree(const broker::BrokerElement& a, const broker::BrokerElement& b)
{
    if (a.name != b.name || a.children.size() != b.children.size())
        return false;
    if (a.children.empty())
        return a.text == b.text;
    for (std::size_t i = 0; i < a.children.size(); ++i) {
        if (!sameTree(a.children[i], b.children[i]))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    broker::readClientRequest(input);
    if (std::optional<broker::BrokerElement> tree = broker::parseBrokerXml(input)) {
        std::optional<broker::BrokerElement> again = broker::parseBrokerXml(broker::printBrokerXml(*tree));
        if (!again || !sameTree(*tree, *again))
            std::abort();
    }
    return 0;
}
