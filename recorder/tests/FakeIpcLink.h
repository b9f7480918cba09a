/*
 * Stands in for the IPC link, using a 64 KiB byte array as the served memory. Reads and writes are
 * only queued. ProcessIpcQueue then takes the whole queue as one exchange and records it in
 * exchanges. It either applies every request in queue order or, when a scripted code says it
 * failed, applies none of them. Queue and process calls made while closed fail with kNotOpen. Put,
 * Get and GetText let a test plant or inspect memory directly, bypassing both the queue and the
 * exchange record.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "fsuipc/core/IpcLink.h"

namespace recorder {

// A simulator's offset space behind the link, answering in-process. Tests
// script failures and read back every exchange the recorder made.
class FakeIpcLink : public ipc::IpcLink {
  public:
    // One queued request. A write keeps its own copy of the bytes; a read keeps the caller's
    // buffer, which must stay valid until the queue is processed.
    struct Request {
        bool write = false;
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        std::vector<std::uint8_t> bytes;  // what a write carried
        void* destination = nullptr;
    };
    using Exchange = std::vector<Request>;

    explicit FakeIpcLink(std::vector<std::string>* journal = nullptr) : journal_(journal) {}

    // The already-open check comes before the scripted openFailure, so a second open reports
    // kAlreadyOpen even with a failure set. A failed open neither opens the link nor writes to the
    // journal.
    bool OpenIpcLink(std::uint32_t, std::int32_t& result) override {
        if (open) return Fail(result, ipc::kAlreadyOpen);
        if (openFailure != 0) return Fail(result, openFailure);
        open = true;
        Note("open");
        result = ipc::kOkay;
        return true;
    }
    bool QueueIpcRead(std::uint32_t offset, std::uint32_t size, void* destination,
                      std::int32_t& result) override {
        if (!open) return Fail(result, ipc::kNotOpen);
        queue_.push_back({false, offset, size, {}, destination});
        result = ipc::kOkay;
        return true;
    }
    bool QueueIpcWrite(std::uint32_t offset, std::uint32_t size, const void* source,
                       std::int32_t& result) override {
        if (!open) return Fail(result, ipc::kNotOpen);
        const auto* p = static_cast<const std::uint8_t*>(source);
        // The bytes are copied at queue time, so changing the source afterwards does not change
        // what the exchange writes.
        queue_.push_back({true, offset, size, {p, p + size}, nullptr});
        result = ipc::kOkay;
        return true;
    }
    bool ProcessIpcQueue(std::int32_t& result) override {
        Exchange exchange;
        // The queue is taken before any check, so even a failing call discards what was queued and
        // the next exchange starts empty.
        exchange.swap(queue_);
        if (!open) return Fail(result, ipc::kNotOpen);
        if (exchange.empty()) return Fail(result, ipc::kNothingQueued);
        std::int32_t code = ipc::kOkay;
        // Only a call that passed the open and empty checks uses up a scripted code. A failed
        // exchange is still recorded in exchanges but leaves memory untouched.
        if (!exchangeResults.empty()) {
            code = exchangeResults.front();
            exchangeResults.pop_front();
        }
        Note(code == ipc::kOkay ? "exchange" : "exchange failed");
        exchanges.push_back(exchange);
        if (code != ipc::kOkay) return Fail(result, code);
        for (const Request& r : exchange) {
            if (r.write)
                std::memcpy(&memory[r.offset], r.bytes.data(), r.size);
            else
                std::memcpy(r.destination, &memory[r.offset], r.size);
        }
        result = ipc::kOkay;
        return true;
    }
    void CloseIpcLink() override {
        queue_.clear();
        open = false;
        Note("close");
    }

    template <typename T>
    void Put(std::uint32_t offset, const T& value) {
        std::memcpy(&memory[offset], &value, sizeof value);
    }
    template <typename T>
    T Get(std::uint32_t offset) const {
        T value{};
        std::memcpy(&value, &memory[offset], sizeof value);
        return value;
    }
    // Takes size bytes and cuts them at the first NUL. With no NUL, find returns npos and all size
    // bytes are kept.
    std::string GetText(std::uint32_t offset, std::size_t size) const {
        std::string text(reinterpret_cast<const char*>(&memory[offset]), size);
        return text.substr(0, text.find('\0'));
    }
    // Only writes, as "offset:size" in hex, for checking a batch's order.
    static std::vector<std::string> WriteLayout(const Exchange& exchange) {
        std::vector<std::string> out;
        for (const Request& r : exchange) {
            if (!r.write) continue;
            char buf[32];
            // For example, offset 0x3380 with size 128 gives "3380:128".
            std::snprintf(buf, sizeof buf, "%X:%u", r.offset, r.size);
            out.push_back(buf);
        }
        return out;
    }

    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(0x10000);
    bool open = false;
    std::int32_t openFailure = 0;
    // Codes for the coming exchanges, one each; an exchange past the list succeeds.
    std::deque<std::int32_t> exchangeResults;
    std::vector<Exchange> exchanges;

  private:
    bool Fail(std::int32_t& result, std::int32_t code) {
        result = code;
        return false;
    }
    void Note(const std::string& what) {
        if (journal_) journal_->push_back(what);
    }

    Exchange queue_;
    std::vector<std::string>* journal_;
};

}  // namespace recorder
