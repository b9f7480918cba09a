/*
 * Keeps one link to a simulator's IPC server. OpenIpcLink attaches to the first configured server
 * name that answers and checks its interface and simulator versions with a one-off read exchange;
 * reads and writes may be queued only after that. Each queued record is appended to one byte
 * stream, reads also noting where their answer lies and where it must be copied, and Admit keeps
 * the running cost under the request limit. ProcessIpcQueue sends the batch through Exchange,
 * which retries up to the configured number of tries, and then empties the queue whatever the
 * outcome; CloseIpcLink, also run by the destructor, detaches and resets everything.
 */
#include "fsuipc/core/IpcClient.h"

#include <cstring>
#include <thread>

#include "fsuipc/core/IpcProtocol.h"
#include "fsuipc/core/SocketExchange.h"

namespace ipc {

IpcClient::IpcClient(std::unique_ptr<IpcExchange> exchange, IpcClientOptions options)
    : exchange_(std::move(exchange)), options_(std::move(options)) {}

IpcClient::IpcClient(std::unique_ptr<IpcTransport> transport, IpcClientOptions options)
    : IpcClient(std::make_unique<SocketExchange>(std::move(transport)), std::move(options)) {}

IpcClient::~IpcClient() {
    CloseIpcLink();
}

bool IpcClient::OpenIpcLink(std::uint32_t requestedVersion, std::int32_t& result) {
    if (open_) {
        result = ipc::kAlreadyOpen;
        return false;
    }
    std::size_t answered = 0;
    result = ipc::kNoServer;
    // Names are tried in order until one gives an answer other than kNoServer; answered then holds
    // that name's index, and with no names result stays kNoServer.
    for (; answered < options_.serverNames.size(); ++answered) {
        result = exchange_->Attach(options_.serverNames[answered]);
        if (result != ipc::kNoServer) break;
    }
    if (result != ipc::kOkay) return false;

    std::uint8_t versions[8] = {};
    std::vector<std::uint8_t> stream;
    const std::size_t interfaceAt =
        wire::AppendReadRecord(stream, wire::kInterfaceVersionOffset, 4);
    const std::size_t simulatorAt =
        wire::AppendReadRecord(stream, wire::kSimulatorVersionOffset, 4);
    result = Exchange(stream, {{versions, {interfaceAt, 4}}, {versions + 4, {simulatorAt, 4}}});
    if (result == ipc::kOkay) {
        const std::uint32_t interfaceVersion = wire::GetU32(versions);
        // The simulator word's high 16 bits must equal the interface marker and its low 16 bits
        // are the version: a word of 0x12340005 gives version 5 and compares 0x1234 against the
        // marker.
        const std::uint32_t simulatorWord = wire::GetU32(versions + 4);
        const auto simulatorVersion = static_cast<std::uint16_t>(simulatorWord & 0xFFFF);
        if (interfaceVersion < wire::kMinimumInterfaceVersion ||
            (simulatorWord >> 16) != wire::kInterfaceMarker) {
            result = answered == 0 ? ipc::kWrongVersion : ipc::kWrongVersionOnSecondName;
        } else if (requestedVersion != 0 && requestedVersion != simulatorVersion) {
            result = ipc::kSimNotRequested;
        } else {
            simulatorVersion_ = simulatorVersion;
        }
    }
    // Every failure after attaching detaches again, so open_ stays false and a later OpenIpcLink
    // starts over.
    if (result != ipc::kOkay) {
        exchange_->Detach();
        return false;
    }
    open_ = true;
    return true;
}

bool IpcClient::Admit(std::uint32_t kind, std::uint32_t size, std::int32_t& result) {
    if (!open_) {
        result = ipc::kNotOpen;
        return false;
    }
    const std::uint64_t cost = wire::RecordCost(kind, size);
    // A record that would pass the limit is refused without changing the queue or the count.
    if (counted_ + cost > wire::kRequestLimit) {
        result = ipc::kQueueFull;
        return false;
    }
    counted_ += cost;
    result = ipc::kOkay;
    return true;
}

bool IpcClient::QueueIpcRead(std::uint32_t offset, std::uint32_t size, void* destination,
                             std::int32_t& result) {
    if (!Admit(wire::kReadRecord, size, result)) return false;
    const std::size_t room = wire::AppendReadRecord(stream_, offset, size);
    // destination is written only when the queue is processed, so it must stay valid until then.
    reads_.push_back({destination, {room, size}});
    return true;
}

bool IpcClient::QueueIpcWrite(std::uint32_t offset, std::uint32_t size, const void* source,
                              std::int32_t& result) {
    if (!Admit(wire::kWriteRecord, size, result)) return false;
    wire::AppendWriteRecord(stream_, offset, size, source);
    return true;
}

bool IpcClient::ProcessIpcQueue(std::int32_t& result) {
    if (!open_) {
        result = ipc::kNotOpen;
        return false;
    }
    if (stream_.empty()) {
        result = ipc::kNothingQueued;
        return false;
    }
    result = Exchange(stream_, reads_);
    // The queue is emptied on failure too, so the next call does not send a failed batch again.
    ClearQueue();
    return result == ipc::kOkay;
}

void IpcClient::CloseIpcLink() {
    if (open_) exchange_->Detach();
    open_ = false;
    simulatorVersion_ = 0;
    ClearQueue();
}

void IpcClient::ClearQueue() {
    stream_.clear();
    reads_.clear();
    counted_ = 0;
}

std::int32_t IpcClient::Exchange(std::vector<std::uint8_t>& stream,
                                 const std::vector<PendingRead>& reads) {
    rooms_.clear();
    for (const auto& r : reads) rooms_.push_back(r.room);
    // The last try tells a simulator that stopped answering (11) from one whose
    // window is gone (12), as the module's client unit does.
    bool lastTimedOut = false;
    for (int attempt = 0; attempt < options_.tries; ++attempt) {
        const auto outcome = exchange_->Try(stream, rooms_, options_.tryTimeout);
        if (outcome == IpcExchange::TryOutcome::Answered) {
            for (const auto& r : reads) {
                if (r.room.size > 0) {
                    std::memcpy(r.destination, stream.data() + r.room.at, r.room.size);
                }
            }
            return ipc::kOkay;
        }
        if (outcome == IpcExchange::TryOutcome::BadData) return ipc::kBadData;
        lastTimedOut = outcome == IpcExchange::TryOutcome::TimedOut;
        std::this_thread::sleep_for(options_.pause);
    }
    // If tries is 0 or less, no try is made and kSendFailed is returned.
    return lastTimedOut ? ipc::kTimedOut : ipc::kSendFailed;
}

}  // namespace ipc
