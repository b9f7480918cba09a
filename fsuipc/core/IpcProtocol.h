#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ipc {

// The request stream of the simulator link and the socket framing around
// it, shared by the client (IpcClient), its exchanges and the simulator
// stand-in, and written down only here. All numbers are unsigned 32-bit
// little-endian.
//
// Request stream: the module's own layout, the same on every link. The
// queued requests in queue order, each
//     read:   kReadRecord (1), offset, size, one word the module ignores
//             (kept 4 bytes whatever this program's bitness), then `size`
//             bytes of room where the module puts the data
//     write:  kWriteRecord (2), offset, size, then the `size` bytes to store
// and, where nothing else tells where the stream ends (the shared exchange
// area on Windows), one kEndOfStream (0) word.
// Size limit: every request counts its header (16 bytes for a read, 12 for a
// write) plus its size; the counts of one exchange together may not pass
// kRequestLimit (32512), which leaves the end word and more room to spare in
// the kExchangeAreaSize (32768) bytes of the area.
//
// Socket framing (a local socket under the server's name, kModuleName, else
// kNetworkClientName). Every message in either direction is
//     u32 length      bytes that follow; never more than kExchangeAreaSize
//     body            `length` bytes
// Request (client to server), one per try of an exchange:
//     u32 sequence    fresh for every try, so a late answer to an earlier try
//                     can be told from the answer to this one
//     stream          the request stream above, without the end word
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
// Version check: opening the link makes one exchange of two reads,
//     0x3304, 4 bytes  the module's version; usable when at least
//                      kMinimumInterfaceVersion
//     0x3308, 4 bytes  low half: simulator version; high half: kInterfaceMarker,
//                      which only the module puts there
//
// The socket client trusts nothing in an answer: a length, sequence, status
// or size other than the request calls for, or bytes beyond the answer, make
// the exchange fail as bad data (13); it copies out only the sizes it queued.
// An answer carrying the sequence of an earlier try is skipped.
namespace wire {

// The server's names: the module's window class, and the one of its network
// client (and of the oldest modules), which a client looks for second. Off
// Windows they name the local sockets.
inline constexpr const char* kModuleName = "UIPCMAIN";
inline constexpr const char* kNetworkClientName = "FS98MAIN";
// The message both sides register on Windows; it also starts every exchange
// area's name.
inline constexpr const char* kMessageName = "FsasmLib:IPC";

// The name of an exchange area on Windows, and of the global atom that tells
// it to the module: kMessageName, the client's process id and a counter, in
// upper-case hexadecimal, joined by ":" ("FsasmLib:IPC:1A2C:1").
std::string AreaName(std::uint32_t processId, std::uint32_t counter);

constexpr std::size_t kExchangeAreaSize = 32768;
constexpr std::size_t kRequestLimit = 32512;
constexpr std::size_t kReadHeaderSize = 16;
constexpr std::size_t kWriteHeaderSize = 12;
constexpr std::size_t kOffsetSpaceSize = 65536;

constexpr std::uint32_t kReadRecord = 1;
constexpr std::uint32_t kWriteRecord = 2;
constexpr std::uint32_t kEndOfStream = 0;
constexpr std::uint32_t kRefused = 13;

constexpr std::uint32_t kInterfaceVersionOffset = 0x3304;
constexpr std::uint32_t kSimulatorVersionOffset = 0x3308;
constexpr std::uint32_t kMinimumInterfaceVersion = 0x19980005;
constexpr std::uint16_t kInterfaceMarker = 0xFADE;

inline std::uint32_t GetU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
void PutU32(std::uint8_t* p, std::uint32_t value);
void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value);

// What one request counts against kRequestLimit.
inline std::uint64_t RecordCost(std::uint32_t kind, std::uint32_t size) {
    return (kind == kReadRecord ? kReadHeaderSize : kWriteHeaderSize) +
           static_cast<std::uint64_t>(size);
}

// Returns where the read's room starts in `out`.
std::size_t AppendReadRecord(std::vector<std::uint8_t>& out, std::uint32_t offset,
                             std::uint32_t size);
void AppendWriteRecord(std::vector<std::uint8_t>& out, std::uint32_t offset, std::uint32_t size,
                       const void* source);

struct RequestRecord {
    std::uint32_t kind = 0;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::size_t at = 0;  // where the write's bytes or the read's room start
};

enum class StreamEnd {
    Length,      // the records fill the given size exactly
    EndOfStream  // the records end at a kEndOfStream word inside the given size
};

// Walks a request stream: false when it has an unknown kind, a record that
// runs past `size`, no end where `end` wants one, or passes kRequestLimit.
// Checks no offsets: the offset space is the server's to know.
bool WalkStream(const std::uint8_t* stream, std::size_t size, StreamEnd end,
                std::vector<RequestRecord>& records);

struct ParsedRequest {
    bool wellFormed = false;
    std::uint32_t sequence = 0;          // read even from a malformed body when it is long enough
    std::vector<RequestRecord> records;  // `at` counts from the start of the body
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

}  // namespace wire

}  // namespace ipc
