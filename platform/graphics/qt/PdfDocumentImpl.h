#pragma once
// What a PdfDocument holds (inside platform/ only).

#include "platform/graphics/PdfDocument.h"

#include <QPdfDocument>

namespace platform {

struct PdfDocument::Impl {
    QPdfDocument document;
};

}  // namespace platform
