#include "platform/locale/Locale.h"

#include "platform/locale/QtLocale.h"

namespace platform {

namespace {
std::string& Override() {
    static std::string name;
    return name;
}
}  // namespace

void SetLocaleOverride(const std::string& name) {
    Override() = name;
}

QLocale CurrentLocale() {
    return Override().empty() ? QLocale::system() : QLocale(QString::fromStdString(Override()));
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
