#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace simulator {

// The values the recorder samples, by the names it gives them, and the
// "NAME=VALUE" assignments through which a scenario or a test sets them.

enum class ValueKind {
    Unsigned,  // decimal (a minus sign stores two's complement) or 0x hexadecimal
    Decimal,   // a 64-bit float
    Text,      // up to `width` bytes, zero-filled
};

struct SimField {
    const char* name;
    std::uint32_t offset;
    std::uint32_t width;  // bytes of one value
    std::uint32_t count;  // values in a row; the fuel block has 15 words
    ValueKind kind;
    std::uint32_t readSize;  // bytes the recorder reads at `offset`
};

// In the order of the recorder's sample exchange.
const std::vector<SimField>& SimSnapshotFields();

struct Assignment {
    std::uint32_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

// NAME is a field above (FuelTanks[i] for one word of the fuel block) or
// 0xOFFSET:SIZE for raw bytes (size 1, 2, 4 or 8). Throws RuntimeError with
// what is wrong.
Assignment ParseAssignment(std::string_view text);

}  // namespace simulator
