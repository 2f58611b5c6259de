#pragma once
// What a ViewSnapshot holds (inside platform/ only).

#include "platform/views/PlatformView.h"

#include <QPixmap>

namespace platform {

struct ViewSnapshot::Impl {
    QPixmap pixmap;
};

}  // namespace platform
