#pragma once
// The system's dates (seconds since 1904-01-01 00:00 UTC) as Qt's, with no time-zone shift.

#include <QDateTime>

#include <cstdint>

namespace platform {

// The instant 1970-01-01 00:00 UTC plus (date − 2,082,844,800) seconds: 0 gives 1904-01-01.
QDateTime DateWithCPDate(std::uint32_t date);
// Seconds since 1904, limited to 0 .. 4,294,967,295: any instant before 1904 gives 0 (no date).
std::uint32_t DateToCPDate(const QDateTime& date);

}  // namespace platform
