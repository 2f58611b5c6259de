#pragma once
// What a PrintJob holds (inside platform/ only): the device its pages are painted on.

#include "platform/graphics/PrintPanels.h"
#include "platform/graphics/qt/PainterContext.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <memory>
#include <optional>

namespace platform {

struct PrintJob::Impl {
    // The printer of the panels (not owned), or the PDF file's writer.
    QPagedPaintDevice* device = nullptr;
    std::unique_ptr<QPdfWriter> pdf;
    // While pages are drawn.
    std::optional<QPainter> painter;
    std::optional<PainterContext> context;
    bool begun = false;
    bool anyPage = false;
};

}  // namespace platform
