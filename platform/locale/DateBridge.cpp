/*
 * Converts between 1904-based and Qt instants by shifting a fixed number of seconds, in UTC
 * throughout.
 */
#include "platform/locale/DateBridge.h"

#include <QTimeZone>

#include <limits>

namespace platform {

namespace {
// 66 years with 17 leap days: 24,107 days of 86,400 seconds.
constexpr std::int64_t kSecondsFrom1904To1970 = 2082844800;
}  // namespace

QDateTime DateWithCPDate(std::uint32_t date) {
    // Widened to signed first, so dates before 1970 go negative instead of wrapping.
    return QDateTime::fromSecsSinceEpoch(static_cast<std::int64_t>(date) - kSecondsFrom1904To1970, QTimeZone::utc());
}

std::uint32_t DateToCPDate(const QDateTime& date) {
    // Milliseconds truncated toward zero.
    const std::int64_t seconds = date.toMSecsSinceEpoch() / 1000 + kSecondsFrom1904To1970;
    if (seconds <= 0)
        return 0;
    if (seconds > std::numeric_limits<std::uint32_t>::max())
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(seconds);
}

}  // namespace platform
