/*
 * Carries one try of an exchange over an IpcTransport. Try wraps the request stream in a frame
 * with a length word and a fresh sequence, sends it, and has AwaitAnswer read answers until one
 * carries this try's sequence, skipping answers to earlier tries. Only an answer that passes every
 * check is copied into the stream's rooms, in room order. On any other outcome this code writes
 * nothing into the rooms.
 */
#include "fsuipc/core/SocketExchange.h"

#include <cstring>

#include "fsuipc/core/IpcLink.h"
#include "fsuipc/core/IpcProtocol.h"

namespace ipc {

namespace {
// Sequence numbers wrap, so "earlier" is judged on the distance backwards.
bool IsEarlier(std::uint32_t sequence, std::uint32_t current) {
    // The subtraction wraps, so sequence 0xFFFFFFFF is one behind a current 0 (back is 1).
    // Anything less than half the range behind counts as earlier; the same sequence does not.
    const std::uint32_t back = current - sequence;
    return back != 0 && back < 0x80000000u;
}
}  // namespace

SocketExchange::SocketExchange(std::unique_ptr<IpcTransport> transport)
    : transport_(std::move(transport)) {}

std::int32_t SocketExchange::Attach(const std::string& serverName) {
    return transport_->Connect(serverName) ? ipc::kOkay : ipc::kNoServer;
}

void SocketExchange::Detach() {
    transport_->Disconnect();
}

IpcExchange::TryOutcome SocketExchange::Try(std::vector<std::uint8_t>& stream,
                                            const std::vector<Room>& rooms,
                                            std::chrono::milliseconds timeout) {
    const std::uint32_t sequence = ++sequence_;
    frame_.clear();
    // The length word covers the 4-byte sequence plus the stream.
    wire::AppendU32(frame_, static_cast<std::uint32_t>(stream.size() + 4));
    wire::AppendU32(frame_, sequence);
    frame_.insert(frame_.end(), stream.begin(), stream.end());
    std::size_t expected = 0;
    for (const auto& room : rooms) expected += room.size;
    // The answer must carry exactly the sum of the room sizes; for example, reads of 4 and 2 bytes
    // expect 6 bytes of data.
    data_.resize(expected);

    // Whatever is still waiting belongs to a try that was given up.
    transport_->DiscardPending();
    // The deadline is fixed before sending and bounds every receive of this try, skipped stale
    // answers included.
    const auto deadline = IpcTransport::Clock::now() + timeout;
    if (!transport_->Send(frame_.data(), frame_.size())) return TryOutcome::NotDelivered;
    const TryOutcome outcome = AwaitAnswer(sequence, data_, deadline);
    if (outcome != TryOutcome::Answered) return outcome;
    const std::uint8_t* from = data_.data();
    for (const auto& room : rooms) {
        if (room.size > 0) std::memcpy(stream.data() + room.at, from, room.size);
        from += room.size;
    }
    return TryOutcome::Answered;
}

IpcExchange::TryOutcome SocketExchange::AwaitAnswer(std::uint32_t sequence,
                                                    std::vector<std::uint8_t>& data,
                                                    IpcTransport::Clock::time_point deadline) {
    using Status = IpcTransport::ReceiveStatus;
    // Once an answer has begun, the rest of it not arriving is a broken
    // answer, not a silent server.
    auto midAnswer = [](Status s) {
        return s == Status::Lost ? TryOutcome::NotDelivered : TryOutcome::BadData;
    };
    for (;;) {
        std::uint8_t head[12];
        const Status first = transport_->Receive(head, 4, deadline);
        if (first == Status::TimedOut) return TryOutcome::TimedOut;
        if (first == Status::Lost) return TryOutcome::NotDelivered;
        const std::uint32_t length = wire::GetU32(head);
        // An answer needs at least its sequence and status; a length over an area's size cannot
        // belong to any request and would size the skip buffer without bound.
        if (length < 8 || length > wire::kExchangeAreaSize) return TryOutcome::BadData;
        const Status rest = transport_->Receive(head + 4, 8, deadline);
        if (rest != Status::Done) return midAnswer(rest);
        const std::uint32_t answered = wire::GetU32(head + 4);
        const std::uint32_t status = wire::GetU32(head + 8);
        if (IsEarlier(answered, sequence)) {
            std::vector<std::uint8_t> stale(length - 8);
            const Status skipped = transport_->Receive(stale.data(), stale.size(), deadline);
            if (skipped != Status::Done) return midAnswer(skipped);
            continue;
        }
        // A sequence that is neither earlier nor this try's, any nonzero status such as kRefused,
        // or a data length other than expected fails the try.
        if (answered != sequence || status != 0 || length - 8 != data.size()) {
            return TryOutcome::BadData;
        }
        const Status body = transport_->Receive(data.data(), data.size(), deadline);
        if (body != Status::Done) return midAnswer(body);
        // Bytes beyond the answer make it untrustworthy, so the try fails even though the data
        // arrived.
        if (transport_->Pending() > 0) return TryOutcome::BadData;
        return TryOutcome::Answered;
    }
}

}  // namespace ipc
