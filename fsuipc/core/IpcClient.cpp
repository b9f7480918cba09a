#include "IpcClient.h"

#include <cstring>
#include <thread>

#include "IpcProtocol.h"

namespace {
constexpr std::size_t kFramePrefix = 8;  // length and sequence words

void StartFrame(std::vector<std::uint8_t>& frame) {
    frame.assign(kFramePrefix, 0);
}

// Sequence numbers wrap, so "earlier" is judged on the distance backwards.
bool IsEarlier(std::uint32_t sequence, std::uint32_t current) {
    const std::uint32_t back = current - sequence;
    return back != 0 && back < 0x80000000u;
}
}  // namespace

IpcClient::IpcClient(std::unique_ptr<IpcTransport> transport, IpcClientOptions options)
    : transport_(std::move(transport)), options_(std::move(options)) {
    StartFrame(frame_);
}

IpcClient::~IpcClient() {
    CloseIpcLink();
}

bool IpcClient::OpenIpcLink(std::uint32_t requestedVersion, std::int32_t& result) {
    if (open_) {
        result = ipc::kAlreadyOpen;
        return false;
    }
    std::size_t answered = options_.serverNames.size();
    for (std::size_t i = 0; i < options_.serverNames.size(); ++i) {
        if (transport_->Connect(options_.serverNames[i])) {
            answered = i;
            break;
        }
    }
    if (answered == options_.serverNames.size()) {
        result = ipc::kNoServer;
        return false;
    }

    std::uint8_t versions[8] = {};
    std::vector<std::uint8_t> frame;
    StartFrame(frame);
    ipcwire::AppendReadRecord(frame, ipcwire::kInterfaceVersionOffset, 4);
    ipcwire::AppendReadRecord(frame, ipcwire::kSimulatorVersionOffset, 4);
    result = Exchange(frame, {{4, versions}, {4, versions + 4}});
    if (result == ipc::kOkay) {
        const std::uint32_t interfaceVersion = ipcwire::GetU32(versions);
        const std::uint32_t simulatorWord = ipcwire::GetU32(versions + 4);
        const auto simulatorVersion = static_cast<std::uint16_t>(simulatorWord & 0xFFFF);
        if (interfaceVersion < ipcwire::kMinimumInterfaceVersion ||
            (simulatorWord >> 16) != ipcwire::kInterfaceMarker) {
            result = answered == 0 ? ipc::kWrongVersion : ipc::kWrongVersionOnSecondName;
        } else if (requestedVersion != 0 && requestedVersion != simulatorVersion) {
            result = ipc::kSimNotRequested;
        } else {
            simulatorVersion_ = simulatorVersion;
        }
    }
    if (result != ipc::kOkay) {
        transport_->Disconnect();
        return false;
    }
    open_ = true;
    return true;
}

bool IpcClient::Admit(std::uint32_t size, std::int32_t& result) {
    if (!open_) {
        result = ipc::kNotOpen;
        return false;
    }
    if (counted_ + ipcwire::RecordCost(size) > ipcwire::kRequestLimit) {
        result = ipc::kQueueFull;
        return false;
    }
    counted_ += ipcwire::RecordCost(size);
    result = ipc::kOkay;
    return true;
}

bool IpcClient::QueueIpcRead(std::uint32_t offset, std::uint32_t size, void* destination,
                             std::int32_t& result) {
    if (!Admit(size, result)) return false;
    ipcwire::AppendReadRecord(frame_, offset, size);
    reads_.push_back({size, destination});
    return true;
}

bool IpcClient::QueueIpcWrite(std::uint32_t offset, std::uint32_t size, const void* source,
                              std::int32_t& result) {
    if (!Admit(size, result)) return false;
    ipcwire::AppendWriteRecord(frame_, offset, size, source);
    return true;
}

bool IpcClient::ProcessIpcQueue(std::int32_t& result) {
    if (!open_) {
        result = ipc::kNotOpen;
        return false;
    }
    if (frame_.size() == kFramePrefix) {
        result = ipc::kNothingQueued;
        return false;
    }
    result = Exchange(frame_, reads_);
    ClearQueue();
    return result == ipc::kOkay;
}

void IpcClient::CloseIpcLink() {
    if (open_) transport_->Disconnect();
    open_ = false;
    simulatorVersion_ = 0;
    ClearQueue();
}

void IpcClient::ClearQueue() {
    StartFrame(frame_);
    reads_.clear();
    counted_ = 0;
}

std::int32_t IpcClient::Exchange(std::vector<std::uint8_t>& frame,
                                 const std::vector<PendingRead>& reads) {
    std::size_t expected = 0;
    for (const auto& r : reads) expected += r.size;
    std::vector<std::uint8_t> data(expected);
    ipcwire::PutU32(frame.data(), static_cast<std::uint32_t>(frame.size() - 4));

    bool anyDelivered = false;
    for (int attempt = 0; attempt < options_.tries; ++attempt) {
        const std::uint32_t sequence = ++sequence_;
        ipcwire::PutU32(frame.data() + 4, sequence);
        // Whatever is still waiting belongs to a try that was given up.
        transport_->DiscardPending();
        const auto deadline = IpcTransport::Clock::now() + options_.tryTimeout;
        TryOutcome outcome = TryOutcome::NotDelivered;
        if (transport_->Send(frame.data(), frame.size())) {
            outcome = AwaitAnswer(sequence, data, deadline);
        }
        if (outcome == TryOutcome::Answered) {
            const std::uint8_t* from = data.data();
            for (const auto& r : reads) {
                if (r.size > 0) std::memcpy(r.destination, from, r.size);
                from += r.size;
            }
            return ipc::kOkay;
        }
        if (outcome == TryOutcome::BadData) return ipc::kBadData;
        if (outcome == TryOutcome::TimedOut) anyDelivered = true;
        std::this_thread::sleep_for(options_.pause);
    }
    return anyDelivered ? ipc::kTimedOut : ipc::kSendFailed;
}

IpcClient::TryOutcome IpcClient::AwaitAnswer(std::uint32_t sequence,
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
        const std::uint32_t length = ipcwire::GetU32(head);
        if (length < 8 || length > ipcwire::kExchangeAreaSize) return TryOutcome::BadData;
        const Status rest = transport_->Receive(head + 4, 8, deadline);
        if (rest != Status::Done) return midAnswer(rest);
        const std::uint32_t answered = ipcwire::GetU32(head + 4);
        const std::uint32_t status = ipcwire::GetU32(head + 8);
        if (IsEarlier(answered, sequence)) {
            std::vector<std::uint8_t> stale(length - 8);
            const Status skipped = transport_->Receive(stale.data(), stale.size(), deadline);
            if (skipped != Status::Done) return midAnswer(skipped);
            continue;
        }
        if (answered != sequence || status != 0 || length - 8 != data.size()) {
            return TryOutcome::BadData;
        }
        const Status body = transport_->Receive(data.data(), data.size(), deadline);
        if (body != Status::Done) return midAnswer(body);
        if (transport_->Pending() > 0) return TryOutcome::BadData;
        return TryOutcome::Answered;
    }
}
