#pragma once

#include "grid/AbstractCommandFactory.h"
#include "grid/CommandPacket.h"
#include "grid/DocumentSplitter.h"
#include "grid/HandlerInterface.h"
#include "grid/SocketInterface.h"

#include <cstdint>
#include <deque>
#include <string>

namespace tarn::common {

// The byte stream of one broker connection: framing, the queue of packets
// not written yet, the history of packets written since the last read,
// sequence numbers and duplicate detection, and the dispatch of the
// connection-level commands.
class BaseBrokerAgent {
public:
    static constexpr int kReadChunk = 65536;

    BaseBrokerAgent(AbstractCommandFactory& factory, HandlerInterface& handler);
    virtual ~BaseBrokerAgent() = default;
    BaseBrokerAgent(const BaseBrokerAgent&) = delete;
    BaseBrokerAgent& operator=(const BaseBrokerAgent&) = delete;

    // Called with every received packet before the duplicate check.
    virtual void beforeDispatch(const CommandPacket& packet);
    // Outgoing commands are posted; incoming ones raise their notification.
    // The result of an outgoing command is that of post().
    virtual int dispatch(CommandPacket packet);

    // Writes the packet, or queues it behind packets not written yet. 0 when
    // written or queued, 1 when the socket reported an error (the packet
    // stays queued). A document the socket takes only in part is finished
    // before anything else is written.
    int post(CommandPacket packet);
    // The write event: writes queued packets until the socket would block.
    void flush();
    // The read event: reads once and receives every complete document.
    void readEvent();
    // Hands one received packet to dispatch unless it is a duplicate.
    void receive(CommandPacket packet);

    // The sequence counter and the last received cid become 0 and the sent
    // history is emptied; queued packets and received bytes are kept.
    void resetConnectionState();
    // Everything of the connection that ended: queued and written packets,
    // received bytes, a document written in part.
    void forgetConnection();

    void setSocket(NonblockingIOInterface* socket) { socket_ = socket; }
    NonblockingIOInterface* socket() const { return socket_; }
    const std::deque<CommandPacket>& pendingQueue() const { return pending_; }
    const std::deque<CommandPacket>& sentHistory() const { return history_; }
    std::uint32_t lastReceivedCid() const { return lastReceivedCid_; }
    AbstractCommandFactory& factory() const { return factory_; }

protected:
    // The stream ended (a read found its end).
    virtual void onEndOfStream() = 0;
    // The broker sent more than a document may hold without ending it.
    virtual void onStreamOverflow() = 0;
    // Takes the history out of the agent, for re-sending it.
    std::deque<CommandPacket> takeSentHistory();

private:
    // Writes the front of the pending queue; false when the socket would
    // block or failed.
    bool writeFront();

    AbstractCommandFactory& factory_;
    HandlerInterface& handler_;
    NonblockingIOInterface* socket_ = nullptr;
    DocumentSplitter splitter_;
    std::deque<CommandPacket> pending_;
    // The bytes of the front packet of pending_ still to be written, when a
    // write took only part of its document.
    std::string frontRemainder_;
    std::deque<CommandPacket> history_;
    std::uint32_t lastReceivedCid_ = 0;
};

} // namespace tarn::common
