/*
 * Builds and checks the bytes of the request stream and the socket framing set out in
 * IpcProtocol.h. On the client side, AppendReadRecord and AppendWriteRecord add records to a
 * stream. On the server side, FrameReader cuts incoming bytes into bodies, ParseRequestBody checks
 * each one through WalkStream, and MakeAnswerFrame wraps the reply. Every word passes through
 * PutU32 or GetU32, so the bytes are little-endian whatever the host.
 */
#include "fsuipc/core/IpcProtocol.h"

#include <cstdio>
#include <cstring>

namespace ipc {

namespace wire {

std::string AreaName(std::uint32_t processId, std::uint32_t counter) {
    char name[64];
    // %lX and %X give upper-case hexadecimal without leading zeros; 64 bytes hold the message
    // name, two colons and up to eight digits per number.
    std::snprintf(name, sizeof name, "%s:%lX:%X", kMessageName,
                  static_cast<unsigned long>(processId), static_cast<unsigned>(counter));
    return name;
}

void PutU32(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    p[2] = static_cast<std::uint8_t>(value >> 16);
    p[3] = static_cast<std::uint8_t>(value >> 24);
}

void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t b[4];
    PutU32(b, value);
    out.insert(out.end(), b, b + 4);
}

std::size_t AppendReadRecord(std::vector<std::uint8_t>& out, std::uint32_t offset,
                             std::uint32_t size) {
    AppendU32(out, kReadRecord);
    AppendU32(out, offset);
    AppendU32(out, size);
    AppendU32(out, 0);
    const std::size_t room = out.size();
    // The room is left zero-filled for the answer to fill later. Callers keep the returned
    // position, not a pointer, because a later append can move the buffer.
    out.resize(room + size);
    return room;
}

void AppendWriteRecord(std::vector<std::uint8_t>& out, std::uint32_t offset, std::uint32_t size,
                       const void* source) {
    AppendU32(out, kWriteRecord);
    AppendU32(out, offset);
    AppendU32(out, size);
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    out.insert(out.end(), bytes, bytes + size);
}

bool WalkStream(const std::uint8_t* stream, std::size_t size, StreamEnd end,
                std::vector<RequestRecord>& records) {
    records.clear();
    std::size_t pos = 0;
    std::uint64_t counted = 0;
    for (;;) {
        if (end == StreamEnd::Length && pos == size) return true;
        if (size - pos < 4) return false;
        RequestRecord record;
        record.kind = GetU32(stream + pos);
        if (record.kind == kEndOfStream && end == StreamEnd::EndOfStream) return true;
        if (record.kind != kReadRecord && record.kind != kWriteRecord) return false;
        const std::size_t header = record.kind == kReadRecord ? kReadHeaderSize : kWriteHeaderSize;
        if (size - pos < header) return false;
        record.offset = GetU32(stream + pos + 4);
        record.size = GetU32(stream + pos + 8);
        // The cost is summed in 64 bits and checked before the size is used, so a size near
        // 0xFFFFFFFF fails the limit instead of wrapping pos.
        counted += RecordCost(record.kind, record.size);
        if (counted > kRequestLimit) return false;
        pos += header;
        if (size - pos < record.size) return false;
        record.at = pos;
        pos += record.size;
        records.push_back(record);
    }
}

ParsedRequest ParseRequestBody(const std::uint8_t* body, std::size_t size) {
    ParsedRequest request;
    if (size < 4) return request;
    request.sequence = GetU32(body);
    if (!WalkStream(body + 4, size - 4, StreamEnd::Length, request.records)) {
        request.records.clear();
        return request;
    }
    // WalkStream counted from the start of the stream, which begins after the 4-byte sequence
    // word; adding 4 makes `at` count from the start of the body.
    for (auto& r : request.records) r.at += 4;
    // A body holding only a sequence walks cleanly but asks for nothing, so it is not well-formed.
    request.wellFormed = !request.records.empty();
    return request;
}

std::vector<std::uint8_t> MakeAnswerFrame(std::uint32_t sequence, std::uint32_t status,
                                          const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> frame;
    frame.reserve(12 + data.size());
    // The length counts sequence and status (8 bytes) plus the data; for example, 4 bytes of read
    // data give a length of 12 and a frame of 16 bytes.
    AppendU32(frame, static_cast<std::uint32_t>(8 + data.size()));
    AppendU32(frame, sequence);
    AppendU32(frame, status);
    frame.insert(frame.end(), data.begin(), data.end());
    return frame;
}

void FrameReader::Append(const std::uint8_t* bytes, std::size_t size) {
    // Drop what earlier frames used before growing, so a long-lived
    // connection does not keep every byte it ever received.
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes, bytes + size);
}

FrameReader::Result FrameReader::Next(std::vector<std::uint8_t>& body) {
    const std::size_t available = buffer_.size() - start_;
    if (available < 4) return Result::NeedMore;
    const std::uint32_t length = GetU32(buffer_.data() + start_);
    if (length > kExchangeAreaSize) return Result::Broken;
    if (available - 4 < length) return Result::NeedMore;
    const auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(start_ + 4);
    body.assign(first, first + length);
    start_ += 4 + length;
    // The used prefix is erased only once it passes an area's size, so a run of small frames does
    // not pay for an erase each.
    if (start_ > kExchangeAreaSize) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    return Result::Frame;
}

}  // namespace wire

}  // namespace ipc
