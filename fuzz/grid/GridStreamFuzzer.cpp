// Feeds bytes through the client's framing and reader the way the broker
// connection does: in chunks whose sizes the first byte chooses, with a small
// limit so that the overflow path is reached too. Every input is also read as
// one document on its own.
#include "grid/ClientCommandFactory.h"
#include "grid/CommandCodec.h"
#include "grid/DocumentSplitter.h"
#include "grid/message/UnknownData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void readDocument(std::string_view text, const tarn::client::ClientCommandFactory& factory)
{
    tarn::common::CommandPacket packet = tarn::common::parsePacket(text, factory);
    check(packet.data != nullptr);
    if (packet.type == tarn::common::kUnknown)
        check(packet.dataAs<tarn::common::UnknownData>()->text() == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    tarn::client::ClientCommandFactory factory;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    readDocument(input, factory);

    std::size_t chunk = data[0] % 64 + 1;
    tarn::common::DocumentSplitter splitter(4096);
    std::string delivered;
    for (std::size_t from = 0; from < input.size(); from += chunk) {
        if (!splitter.append(input.substr(from, chunk)))
            break;
        while (std::optional<std::string> document = splitter.next()) {
            // A document ends at the first closing tag after its start.
            check(document->find("</ROOT>") == document->size() - 7);
            delivered += *document;
            readDocument(*document, factory);
        }
    }
    if (!splitter.failed())
        check(delivered + std::string(splitter.pending()) == input);
    return 0;
}
