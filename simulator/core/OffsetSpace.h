#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace simulator {

// The simulator's 65536 bytes of offsets as the link sees them. Numbers are
// little-endian, as the simulator keeps them.
class OffsetSpace {
  public:
    static constexpr std::size_t kSize = 65536;

    static bool Contains(std::uint64_t offset, std::uint64_t size) {
        return offset <= kSize && size <= kSize - offset;
    }
    // Both expect Contains(offset, size).
    void Read(std::uint32_t offset, std::uint32_t size, std::uint8_t* destination) const;
    void Write(std::uint32_t offset, std::uint32_t size, const std::uint8_t* source);

    std::uint64_t ReadUnsigned(std::uint32_t offset, std::uint32_t size) const;
    void WriteUnsigned(std::uint32_t offset, std::uint32_t size, std::uint64_t value);

  private:
    std::array<std::uint8_t, kSize> bytes_{};
};

}  // namespace simulator
