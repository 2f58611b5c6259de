#pragma once
// The locale in use as Qt's object, for the other stand-ins of the platform.

#include <QLocale>

namespace platform {

QLocale CurrentLocale();

}  // namespace platform
