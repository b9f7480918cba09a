#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The wire protocol of the simulator link, shared by the client (IpcClient)
// and the simulator stand-in, and written down only here.
//
// Transport: one stream connection per link, a local socket under the
// server's name ("UIPCMAIN", else "FS98MAIN"). All numbers are unsigned
// 32-bit little-endian.
//
// Framing: every message in either direction is
//     u32 length      bytes that follow; never more than kExchangeAreaSize
//     body            `length` bytes
//
// Request (client to server), one per try of an exchange:
//     u32 sequence    fresh for every try, so a late answer to an earlier try
//                     can be told from the answer to this one
//     records         the queued requests in queue order, each
//         u32 kind    kReadRecord (1) or kWriteRecord (2)
//         u32 offset  first byte in the 65536-byte offset space
//         u32 size    number of bytes
//         bytes       writes only: the `size` bytes to store
// Size limit: every request counts its 12-byte header plus its size (a write
// carries the bytes, a read needs room for them in the answer); the counts of
// one exchange together may not pass kRequestLimit (32512), so neither the
// request body nor the answer body can pass kExchangeAreaSize (32768).
//
// Answer (server to client), one per request received:
//     u32 sequence    the request's
//     u32 status      0: done; kRefused (13): the request was malformed (unknown
//                     kind, cut short, over the limit, outside the offset
//                     space) and nothing of it was carried out
//     data            status 0 only: the bytes of every read in queue order,
//                     back to back, and nothing else
// The server carries out the records in order, so a read placed after a write
// in the same request sees that write.
//
// Version handshake: opening the link makes one exchange of two reads,
//     0x3304, 4 bytes  interface version; usable when at least
//                      kMinimumInterfaceVersion
//     0x3308, 4 bytes  low half: simulator version; high half: kInterfaceMarker,
//                      which only a server of this protocol puts there
//
// The client trusts nothing in an answer: a length, sequence, status or size
// other than the request calls for, or bytes beyond the answer, make the
// exchange fail as bad data (13); it copies out only the sizes it queued.
// An answer carrying the sequence of an earlier try is skipped.
namespace ipcwire {

constexpr std::size_t kExchangeAreaSize = 32768;
constexpr std::size_t kRequestLimit = 32512;
constexpr std::size_t kRecordHeaderSize = 12;
constexpr std::size_t kOffsetSpaceSize = 65536;

constexpr std::uint32_t kReadRecord = 1;
constexpr std::uint32_t kWriteRecord = 2;
constexpr std::uint32_t kRefused = 13;

constexpr std::uint32_t kInterfaceVersionOffset = 0x3304;
constexpr std::uint32_t kSimulatorVersionOffset = 0x3308;
constexpr std::uint32_t kMinimumInterfaceVersion = 0x00010000;
constexpr std::uint16_t kInterfaceMarker = 0xC0DE;

inline std::uint32_t GetU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
void PutU32(std::uint8_t* p, std::uint32_t value);
void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value);

// What one request counts against kRequestLimit.
inline std::uint64_t RecordCost(std::uint32_t size) {
    return kRecordHeaderSize + static_cast<std::uint64_t>(size);
}

void AppendReadRecord(std::vector<std::uint8_t>& out, std::uint32_t offset, std::uint32_t size);
void AppendWriteRecord(std::vector<std::uint8_t>& out, std::uint32_t offset, std::uint32_t size,
                       const void* source);

struct RequestRecord {
    std::uint32_t kind = 0;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    const std::uint8_t* bytes = nullptr;  // writes: points into the parsed body
};

struct ParsedRequest {
    bool wellFormed = false;
    std::uint32_t sequence = 0;  // read even from a malformed body when it is long enough
    std::vector<RequestRecord> records;
};

// Checks a request body against every rule above except the offset space,
// which is the server's to know.
ParsedRequest ParseRequestBody(const std::uint8_t* body, std::size_t size);

std::vector<std::uint8_t> MakeAnswerFrame(std::uint32_t sequence, std::uint32_t status,
                                          const std::vector<std::uint8_t>& data);

// Cuts a byte stream into frame bodies, for the server side, which receives
// whatever the socket delivers.
class FrameReader {
  public:
    enum class Result { NeedMore, Frame, Broken };

    void Append(const std::uint8_t* bytes, std::size_t size);
    // Broken: the length word passes kExchangeAreaSize, so the stream cannot
    // be followed any further.
    Result Next(std::vector<std::uint8_t>& body);

  private:
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
};

}  // namespace ipcwire
