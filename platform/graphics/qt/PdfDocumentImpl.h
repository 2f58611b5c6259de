#pragma once
// What a PdfDocument holds (inside platform/ only).

#include "platform/graphics/PdfDocument.h"

#include <QBuffer>
#include <QByteArray>
#include <QPdfDocument>

namespace platform {

struct PdfDocument::Impl {
    // The bytes of a document opened in memory, read by the document for as long as it lives.
    QByteArray bytes;
    QBuffer buffer;
    QPdfDocument document;
};

}  // namespace platform
