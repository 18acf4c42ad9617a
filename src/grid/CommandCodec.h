#pragma once

#include "grid/AbstractCommandFactory.h"
#include "grid/CommandPacket.h"

#include <string>
#include <string_view>

namespace tarn::common {

// The printed document of a packet: ROOT holding CMD (the factory's name of
// the type), the message's elements and CID (the packet's cid), in the form
// of printDocument().
std::string serializePacket(const CommandPacket& packet, const AbstractCommandFactory& factory);

// Reads one document; never fails. A document that is not well-formed, that
// is nested too deeply or larger than kMaxDocumentSize, or that lacks ROOT,
// CMD or the text of CMD gives {kUnknown, UnknownData(text), cid 0}. A
// command the factory cannot create, a message that fails to read, or a
// document without a CID element gives {kUnknown, UnknownData(text), cid}
// with the CID value when there is one. DTDs and entities other than the
// predefined ones and character references are never expanded.
CommandPacket parsePacket(std::string_view text, const AbstractCommandFactory& factory);

} // namespace tarn::common
