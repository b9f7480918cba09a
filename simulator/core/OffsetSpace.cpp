/*
 * Copies raw bytes in and out of the 64 KiB array and packs unsigned numbers little-endian, the
 * least significant byte at the lowest offset. None of these methods checks bounds, so callers
 * test Contains first.
 */
#include "simulator/core/OffsetSpace.h"

#include <cstring>

namespace simulator {

void OffsetSpace::Read(std::uint32_t offset, std::uint32_t size, std::uint8_t* destination) const {
    if (size > 0) std::memcpy(destination, bytes_.data() + offset, size);
}

void OffsetSpace::Write(std::uint32_t offset, std::uint32_t size, const std::uint8_t* source) {
    if (size > 0) std::memcpy(bytes_.data() + offset, source, size);
}

std::uint64_t OffsetSpace::ReadUnsigned(std::uint32_t offset, std::uint32_t size) const {
    std::uint64_t value = 0;
    // Walks from the highest byte down so that it ends up most significant: bytes 34 12 with size
    // 2 give 0x1234.
    for (std::uint32_t i = size; i-- > 0;) value = value << 8 | bytes_[offset + i];
    return value;
}

void OffsetSpace::WriteUnsigned(std::uint32_t offset, std::uint32_t size, std::uint64_t value) {
    for (std::uint32_t i = 0; i < size; ++i) {
        bytes_[offset + i] = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
}

}  // namespace simulator
