/*
 * Parses "NAME=VALUE" assignments into an offset and the little-endian bytes to store there.
 * ParseAssignment first tries NAME as a raw "0xOFFSET:SIZE", then as a field from
 * SimSnapshotFields, which needs an index when the field has several words. ParseValue then turns
 * VALUE into exactly the width in bytes, according to the kind. Errors throw RuntimeError quoting
 * the text at fault.
 */
#include "simulator/core/SimValues.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "common/core/RuntimeError.h"
#include "simulator/core/OffsetSpace.h"

namespace simulator {

namespace {

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// A minus sign is allowed only with decimal digits and stores the two's complement. For width 2,
// "-1" gives 0xFFFF and "-32768" gives 0x8000, while "65536" and "-32769" do not fit.
std::uint64_t ParseUnsigned(std::string_view text, std::uint32_t width) {
    const std::string bad = Quoted(text) + " is not a decimal or 0x hexadecimal integer";
    const bool negative = !text.empty() && text.front() == '-';
    std::string_view digits = negative ? text.substr(1) : text;
    int base = 10;
    // Needs more than two characters, so a bare "0x" is read as decimal and fails at the x.
    if (!negative && digits.size() > 2 && digits[0] == '0' &&
        (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    if (digits.empty() || digits.front() == '+' || digits.front() == '-')
        throw common::RuntimeError(bad);
    std::uint64_t magnitude = 0;
    const auto [end, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    // Only the position is checked here. After an out-of-range result, end still passes all the
    // digits, so a huge number reaches the fit test and is reported as not fitting.
    if (end != digits.data() + digits.size()) throw common::RuntimeError(bad);
    const unsigned bits = width * 8;
    const std::uint64_t max = bits == 64 ? ~0ull : (1ull << bits) - 1;
    // The largest negative magnitude allowed: 128 for one byte, so "-128" fits and "-129" does
    // not.
    const std::uint64_t minMagnitude = 1ull << (bits - 1);
    const bool fits =
        ec == std::errc() && (negative ? magnitude <= minMagnitude : magnitude <= max);
    if (!fits) {
        throw common::RuntimeError(std::string(text) + " does not fit in " + std::to_string(width) +
                                   (width == 1 ? " byte" : " bytes"));
    }
    // Negating in unsigned arithmetic gives the two's complement; the mask keeps only the low
    // width bytes.
    return (negative ? 0 - magnitude : magnitude) & max;
}

// Keeps only the low width bytes, least significant first, so 0x1234 at width 1 gives the single
// byte 34.
std::vector<std::uint8_t> LittleEndian(std::uint64_t value, std::uint32_t width) {
    std::vector<std::uint8_t> bytes(width);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
    return bytes;
}

std::vector<std::uint8_t> ParseValue(std::string_view text, ValueKind kind, std::uint32_t width) {
    switch (kind) {
        case ValueKind::Unsigned:
            return LittleEndian(ParseUnsigned(text, width), width);
        case ValueKind::Decimal: {
            double value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The isfinite test refuses the "inf" and "nan" forms that from_chars accepts.
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
                !std::isfinite(value)) {
                throw common::RuntimeError(Quoted(text) + " is not a decimal number");
            }
            std::uint64_t bits = 0;
            // The double's bit pattern is stored as an unsigned number; the one Decimal field in
            // the table is 8 bytes wide, so all of it is kept.
            std::memcpy(&bits, &value, sizeof bits);
            return LittleEndian(bits, width);
        }
        case ValueKind::Text:
            if (text.size() > width) {
                throw common::RuntimeError(Quoted(text) + " is longer than " +
                                           std::to_string(width) + " characters");
            }
            // Shorter text is zero-padded to width; text of exactly width bytes has no terminating
            // zero.
            std::vector<std::uint8_t> bytes(width, 0);
            std::memcpy(bytes.data(), text.data(), text.size());
            return bytes;
    }
    return {};
}

// "0x0B7C:4"
bool ParseRawName(std::string_view name, std::uint32_t& offset, std::uint32_t& size) {
    // Returns false, so the caller tries a field name, for a name not starting with "0x" or
    // lacking a colon. Once the name has that shape, any further fault throws.
    if (name.size() < 3 || name[0] != '0' || (name[1] != 'x' && name[1] != 'X')) return false;
    const auto colon = name.find(':');
    if (colon == std::string_view::npos) return false;
    std::uint64_t off = 0;
    const char* first = name.data() + 2;
    const char* last = name.data() + colon;
    const auto [end, ec] = std::from_chars(first, last, off, 16);
    if (first == last || end != last || ec != std::errc()) {
        throw common::RuntimeError(Quoted(name) + ": the offset is not hexadecimal");
    }
    const std::string_view sizeText = name.substr(colon + 1);
    if (sizeText != "1" && sizeText != "2" && sizeText != "4" && sizeText != "8") {
        throw common::RuntimeError(Quoted(name) + ": the size must be 1, 2, 4 or 8");
    }
    size = static_cast<std::uint32_t>(sizeText[0] - '0');
    // off may exceed 32 bits, so the range is checked before narrowing. "0xFFFE:4" is refused
    // because it passes 0x10000.
    if (!OffsetSpace::Contains(off, size)) {
        throw common::RuntimeError(Quoted(name) + " passes the end of the offset space");
    }
    offset = static_cast<std::uint32_t>(off);
    return true;
}

// "FuelTanks" or "FuelTanks[3]"
const SimField* FindField(std::string_view name, std::uint32_t& index, bool& indexed) {
    const auto bracket = name.find('[');
    const std::string_view base = name.substr(0, bracket);
    const SimField* found = nullptr;
    for (const auto& f : SimSnapshotFields()) {
        if (base == f.name) found = &f;
    }
    if (!found) return nullptr;
    indexed = bracket != std::string_view::npos;
    index = 0;
    if (indexed) {
        const std::string_view inside = name.substr(bracket + 1);
        const auto [end, ec] = std::from_chars(inside.data(), inside.data() + inside.size(), index);
        // The index must be decimal digits closed by a ']' that ends the name. "FuelTanks[3]"
        // passes, while "FuelTanks[]" and "FuelTanks[3]x" throw.
        if (ec != std::errc() || end == inside.data() || *end != ']' ||
            end + 1 != inside.data() + inside.size()) {
            throw common::RuntimeError(Quoted(name) + " is not NAME[index]");
        }
    }
    return found;
}

}  // namespace

const std::vector<SimField>& SimSnapshotFields() {
    // Each entry is name, offset, width of one value, count of values, kind and bytes read.
    // FuelTanks is 15 four-byte words from 0x0B74, 60 bytes in all.
    static const std::vector<SimField> kFields = {
        {"ClockHour", 0x023B, 1, 1, ValueKind::Unsigned, 2},
        {"ClockMinute", 0x023C, 1, 1, ValueKind::Unsigned, 2},
        {"HeadingRaw", 0x0580, 4, 1, ValueKind::Unsigned, 4},
        {"VisibilityRaw", 0x0F8C, 2, 1, ValueKind::Unsigned, 2},
        {"QnhRaw", 0x0EC6, 2, 1, ValueKind::Unsigned, 2},
        {"WindDirectionRaw", 0x0F74, 2, 1, ValueKind::Unsigned, 2},
        {"WindSpeedRaw", 0x0F72, 2, 1, ValueKind::Unsigned, 2},
        {"VariationRaw", 0x02A0, 2, 1, ValueKind::Unsigned, 2},
        {"TemperatureRaw", 0x0F42, 2, 1, ValueKind::Unsigned, 2},
        {"CloudCoverRaw", 0x0EA6, 2, 1, ValueKind::Unsigned, 2},
        {"FuelTanks", 0x0B74, 4, 15, ValueKind::Unsigned, 60},
        {"AltitudeFraction", 0x0570, 4, 1, ValueKind::Unsigned, 4},
        {"AltitudeMetres", 0x0574, 4, 1, ValueKind::Unsigned, 4},
        {"GpsDistance6048", 0x6048, 8, 1, ValueKind::Decimal, 8},
        {"GpsIdent6081", 0x6081, 6, 1, ValueKind::Text, 6},
        {"GpsIdent60A4", 0x60A4, 6, 1, ValueKind::Text, 6},
        {"GpsValue60E4", 0x60E4, 4, 1, ValueKind::Unsigned, 4},
        {"GpsValue60E8", 0x60E8, 4, 1, ValueKind::Unsigned, 4},
        {"GpsValue6120", 0x6120, 4, 1, ValueKind::Unsigned, 4},
        {"GpsValue616C", 0x616C, 4, 1, ValueKind::Unsigned, 4},
        {"GpsValue6198", 0x6198, 4, 1, ValueKind::Unsigned, 4},
        {"GpsValue619C", 0x619C, 4, 1, ValueKind::Unsigned, 4},
    };
    return kFields;
}

Assignment ParseAssignment(std::string_view text) {
    const auto equals = text.find('=');
    // An empty name, as in "=5", is refused. An empty value goes on to ParseValue, which refuses
    // it for numbers and stores zeros for text.
    if (equals == std::string_view::npos || equals == 0) {
        throw common::RuntimeError(Quoted(text) + " is not NAME=VALUE");
    }
    const std::string_view name = text.substr(0, equals);
    const std::string_view value = text.substr(equals + 1);
    Assignment assignment;
    std::uint32_t size = 0;
    if (ParseRawName(name, assignment.offset, size)) {
        assignment.bytes = ParseValue(value, ValueKind::Unsigned, size);
        return assignment;
    }
    std::uint32_t index = 0;
    bool indexed = false;
    const SimField* field = FindField(name, index, indexed);
    if (!field)
        throw common::RuntimeError(Quoted(name) + " is not a sampled value nor 0xOFFSET:SIZE");
    if (field->count == 1 && indexed) throw common::RuntimeError(Quoted(name) + " takes no index");
    if (field->count > 1 && !indexed) {
        throw common::RuntimeError(Quoted(name) + " takes a word index, as in " + field->name +
                                   "[2]");
    }
    if (indexed && index >= field->count) {
        throw common::RuntimeError(std::string(field->name) + " has words 0 to " +
                                   std::to_string(field->count - 1));
    }
    // For FuelTanks[3] this is 0x0B74 + 3 * 4 = 0x0B80.
    assignment.offset = field->offset + index * field->width;
    assignment.bytes = ParseValue(value, field->kind, field->width);
    return assignment;
}

}  // namespace simulator
