#include "platform/locale/Locale.h"

#include "platform/locale/QtLocale.h"

#include <atomic>

namespace platform {

namespace {
std::string& Override() {
    static std::string name;
    return name;
}

std::atomic<std::uint64_t>& Generation() {
    static std::atomic<std::uint64_t> generation{1};
    return generation;
}
}  // namespace

void SetLocaleOverride(const std::string& name) {
    Override() = name;
    Generation().fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t LocaleGeneration() {
    return Generation().load(std::memory_order_relaxed);
}

QLocale CurrentLocale() {
    // The program's texts are French: its dates and amounts follow them whatever the machine's own
    // locale (an American or C one would show "0.00" among French words). Only a pinned one counts.
    const QLocale french(QLocale::French, QLocale::France);
    if (Override().empty())
        return french;
    const QLocale chosen(QString::fromStdString(Override()));
    return chosen.language() == QLocale::C ? french : chosen;
}

std::string CurrentLocaleName() {
    return CurrentLocale().name().toStdString();
}

std::string LocaleDecimalSeparator() {
    return CurrentLocale().decimalPoint().toStdString();
}

std::string LocaleGroupSeparator() {
    return CurrentLocale().groupSeparator().toStdString();
}

}  // namespace platform
