#pragma once
// CRC-16/ARC: polynomial 0x8005 taken least significant bit first, initial value 0, no final XOR.

#include <cstddef>
#include <cstdint>

std::uint16_t CRC16(const void* bytes, std::size_t count);
// Carries a running CRC over more bytes: CRC16Update(CRC16(a), b) is the CRC of a then b.
std::uint16_t CRC16Update(std::uint16_t crc, const void* bytes, std::size_t count);
