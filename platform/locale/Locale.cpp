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
    const QLocale chosen = Override().empty() ? QLocale::system() : QLocale(QString::fromStdString(Override()));
    // No language chosen (the C or POSIX locale of a fresh machine): the program's texts are
    // French, its dates and numbers follow them.
    if (chosen.language() == QLocale::C)
        return QLocale(QLocale::French, QLocale::France);
    return chosen;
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
