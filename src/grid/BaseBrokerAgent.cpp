/*
 * Drives one broker connection: post() writes a packet at once when nothing is queued and queues
 * it otherwise, and flush() drains the queue through writeFront, which resumes a part-written
 * document from frontRemainder_. Packets written in full move to history_ until the next read
 * event clears it. readEvent feeds the bytes it reads to the splitter, and receive drops repeated
 * cids before dispatch. resetConnectionState and forgetConnection clear different parts of this
 * state.
 */
#include "grid/BaseBrokerAgent.h"

#include "grid/CommandCodec.h"
#include "grid/GridLog.h"
#include "grid/message/InitConnectData.h"

#include <vector>

namespace tarn::common {

BaseBrokerAgent::BaseBrokerAgent(AbstractCommandFactory& factory, HandlerInterface& handler)
    : factory_(factory)
    , handler_(handler)
{
}

void BaseBrokerAgent::beforeDispatch(const CommandPacket&)
{
}

int BaseBrokerAgent::dispatch(CommandPacket packet)
{
    // NEW_CONNECT and EXIT go out through post, while the two incoming kinds call the handler and
    // return 0.
    switch (packet.type) {
    case kNewConnect:
    case kExit:
        return post(std::move(packet));
    case kInitConnect:
        // Data of any other type raises nothing.
        if (const auto* data = packet.dataAs<InitConnectData>())
            handler_.onInitConnect(data->address(), data->port());
        return 0;
    case kHeartBeat:
        handler_.onHeartBeat();
        return 0;
    default:
        return 0;
    }
}

int BaseBrokerAgent::post(CommandPacket packet)
{
    gridLogWrite(3, "post", factory_.nameOf(packet.type));
    // Only a packet arriving at an empty queue is written here; later ones wait for flush, so
    // packets go out in the order they were posted.
    bool queueWasEmpty = pending_.empty();
    pending_.push_back(std::move(packet));
    if (!queueWasEmpty)
        return 0;
    std::string text = serializePacket(pending_.front(), factory_);
    int written = socket_ ? socket_->write(text.data(), static_cast<int>(text.size()))
                          : NonblockingIOInterface::kError;
    if (written == static_cast<int>(text.size())) {
        gridLogWrite(4, "write", text);
        history_.push_back(std::move(pending_.front()));
        pending_.pop_front();
        return 0;
    }
    if (written > 0) {
        // Only part went out: the rest goes first, before anything else.
        gridLogWrite(4, "write", std::string_view(text).substr(0, static_cast<std::size_t>(written)));
        frontRemainder_ = text.substr(static_cast<std::size_t>(written));
        // Writing goes on while the socket takes bytes and stops at the first block or error.
        while (!pending_.empty() && writeFront()) { }
        return 0;
    }
    if (written == NonblockingIOInterface::kWouldBlock) {
        gridLogWrite(2, "write", "<blocked>");
        // The packet stays queued for the next write event.
        return 0;
    }
    gridLogWrite(2, "write", "<error>");
    // The packet stays at the front of the queue.
    return 1;
}

bool BaseBrokerAgent::writeFront()
{
    // A remainder is used instead of serialising again, so bytes already sent are not sent a
    // second time.
    std::string text
        = frontRemainder_.empty() ? serializePacket(pending_.front(), factory_) : frontRemainder_;
    int written = socket_ ? socket_->write(text.data(), static_cast<int>(text.size()))
                          : NonblockingIOInterface::kError;
    if (written <= 0) {
        gridLogWrite(4, "write", written == NonblockingIOInterface::kWouldBlock ? "<block>" : "<error>");
        return false;
    }
    gridLogWrite(4, "write", std::string_view(text).substr(0, static_cast<std::size_t>(written)));
    // True after a partial write lets the caller try at once; the next call writes only the rest.
    if (written < static_cast<int>(text.size())) {
        frontRemainder_ = text.substr(static_cast<std::size_t>(written));
        return true;
    }
    frontRemainder_.clear();
    history_.push_back(std::move(pending_.front()));
    pending_.pop_front();
    return true;
}

void BaseBrokerAgent::flush()
{
    gridLogWrite(3, "event", "write event");
    while (!pending_.empty() && writeFront()) { }
}

void BaseBrokerAgent::readEvent()
{
    gridLogWrite(3, "event", "read event");
    // Acknowledgement by arrival: whatever was written before counts as
    // delivered.
    history_.clear();
    // At most kReadChunk bytes are read per event, so further data needs another read event.
    std::vector<char> buffer(kReadChunk, 0);
    int count = socket_ ? socket_->read(buffer.data(), kReadChunk) : NonblockingIOInterface::kError;
    if (count == 0) {
        gridLogWrite(2, "read", "<eof>");
        onEndOfStream();
        return;
    }
    if (count == NonblockingIOInterface::kWouldBlock)
        return;
    // Errors other than would-block change no state.
    if (count < 0) {
        gridLogWrite(2, "read", "<error>");
        return;
    }
    std::string_view bytes(buffer.data(), static_cast<std::size_t>(count));
    gridLogWrite(4, "read", bytes);
    // Complete documents are handled even when append refused bytes, before the overflow is
    // reported.
    bool accepted = splitter_.append(bytes);
    while (std::optional<std::string> document = splitter_.next())
        receive(parsePacket(*document, factory_));
    if (!accepted) {
        gridLogWrite(2, "read", "<overflow>");
        onStreamOverflow();
    }
}

void BaseBrokerAgent::receive(CommandPacket packet)
{
    std::string_view name = factory_.nameOf(packet.type);
    gridLogWrite(3, "receive", name);
    beforeDispatch(packet);
    // kUnknown packets skip the duplicate check and never move lastReceivedCid_.
    if (packet.type != kUnknown) {
        // After cid 7, a packet with cid 7 or 5 is dropped and one with cid 8 passes.
        if (packet.cid <= lastReceivedCid_) {
            gridLogWrite(3, "drop", std::string(name) + " has received before.");
            return;
        }
        lastReceivedCid_ = packet.cid;
    }
    gridLogWrite(3, "dispatch", name);
    dispatch(std::move(packet));
}

void BaseBrokerAgent::resetConnectionState()
{
    factory_.resetCounter();
    // After this the next sent cid is 1, and any received cid above 0 passes.
    lastReceivedCid_ = 0;
    history_.clear();
}

void BaseBrokerAgent::forgetConnection()
{
    // Unlike resetConnectionState, the counter and the last received cid are kept.
    pending_.clear();
    frontRemainder_.clear();
    history_.clear();
    splitter_.reset();
}

std::deque<CommandPacket> BaseBrokerAgent::takeSentHistory()
{
    std::deque<CommandPacket> taken;
    // The swap leaves history_ empty without copying the packets.
    taken.swap(history_);
    return taken;
}

} // namespace tarn::common
