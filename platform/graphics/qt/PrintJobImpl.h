#pragma once
// What a PrintJob holds (inside platform/ only): the device its pages are painted on.

#include "platform/graphics/PrintPanels.h"

#include <QPagedPaintDevice>
#include <QPdfWriter>

#include <memory>

namespace platform {

struct PrintJob::Impl {
    // The printer of the panels (not owned), or the PDF file's writer.
    QPagedPaintDevice* device = nullptr;
    std::unique_ptr<QPdfWriter> pdf;
};

}  // namespace platform
