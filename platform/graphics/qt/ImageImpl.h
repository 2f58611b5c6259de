#pragma once
// The pixels behind an Image (inside platform/ only).

#include "platform/graphics/Image.h"

#include <QImage>

namespace platform {

struct Image::Impl {
    QImage image;
};

}  // namespace platform
