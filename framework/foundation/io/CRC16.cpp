/*
 * Computes the checksum one byte at a time from a 256-entry table built at compile time.
 */
#include "framework/foundation/io/CRC16.h"

#include <array>

namespace {

constexpr std::array<std::uint16_t, 256> MakeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned n = 0; n < 256; ++n) {
        std::uint16_t crc = static_cast<std::uint16_t>(n);
        // 0xA001 is 0x8005 with its 16 bits in reverse order, since bits leave from the low end.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
        table[n] = crc;
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kTable = MakeTable();

}  // namespace

std::uint16_t CRC16(const void* bytes, std::size_t count) {
    return CRC16Update(0, bytes, count);
}

std::uint16_t CRC16Update(std::uint16_t crc, const void* bytes, std::size_t count) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    // A count of 0 gives crc back unchanged, so empty blocks can be chained.
    for (std::size_t i = 0; i < count; ++i)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kTable[(crc ^ p[i]) & 0xFF]);
    return crc;
}
