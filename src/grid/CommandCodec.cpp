/*
 * Converts command packets to and from the broker's XML documents. serializePacket builds ROOT
 * with CMD from the factory's name, the message's own elements and CID, then prints it with
 * printDocument(). parsePacket bounds the size, parses, maps CMD to a type through the factory,
 * creates the message and lets it read ROOT. Any step that fails turns the result into a kUnknown
 * packet holding the whole received text.
 */
#include "grid/CommandCodec.h"

#include "base/Numbers.h"
#include "grid/DocumentPrinter.h"
#include "grid/ProtocolLimits.h"
#include "grid/XmlFields.h"
#include "grid/message/UnknownData.h"

#include <algorithm>
#include <limits>
#include <tinyxml2.h>

namespace tarn::common {

namespace {

CommandPacket unknownPacket(std::string_view text, std::uint32_t cid)
{
    CommandPacket packet;
    packet.type = kUnknown;
    // The whole received text is kept, not only the part that failed.
    packet.data = std::make_unique<UnknownData>(std::string(text));
    packet.cid = cid;
    return packet;
}

// As atoi() would give it and the assignment to an unsigned field keep it.
std::uint32_t toCid(std::string_view text)
{
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::uint32_t>::max();
    // Example: -1 stays in range and becomes 4294967295; a value below the int32 minimum clamps to
    // that minimum and becomes 2147483648.
    return static_cast<std::uint32_t>(std::clamp(leadingInt(text), low, high));
}

} // namespace

std::string serializePacket(const CommandPacket& packet, const AbstractCommandFactory& factory)
{
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("ROOT");
    document.InsertEndChild(root);
    appendText(*root, "CMD", factory.nameOf(packet.type));
    if (packet.data)
        packet.data->writeTo(*root);
    appendInt(*root, "CID", packet.cid);
    return printDocument(*root);
}

CommandPacket parsePacket(std::string_view text, const AbstractCommandFactory& factory)
{
    if (text.size() > kMaxDocumentSize)
        return unknownPacket(text, 0);
    // Entities are processed (the five predefined ones and character
    // references only); white space is preserved so texts keep their bytes.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // The length is passed, so the view need not end in a null byte.
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return unknownPacket(text, 0);
    const tinyxml2::XMLElement* root = document.FirstChildElement("ROOT");
    const char* command = root ? childText(*root, "CMD") : nullptr;
    if (!command)
        return unknownPacket(text, 0);

    CommandPacket packet;
    packet.type = factory.typeOf(command);
    packet.data = factory.create(packet.type);
    const char* cidText = childText(*root, "CID");
    // CID is read before the message, so a packet that fails below still carries it; without CID
    // text the cid is 0.
    packet.cid = cidText ? toCid(cidText) : 0;
    // Accepted only when the factory created a message, the message read without error, and a CID
    // element exists.
    if (packet.data && packet.data->readFrom(*root) == 0 && root->FirstChildElement("CID"))
        return packet;
    return unknownPacket(text, packet.cid);
}

} // namespace tarn::common
