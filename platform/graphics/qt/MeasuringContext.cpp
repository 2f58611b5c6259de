#include "platform/graphics/MeasuringContext.h"

#include "platform/graphics/qt/PainterContext.h"

#include <QImage>
#include <QPainter>

namespace platform {

namespace {

// The image and painter live as long as the context over them.
struct MeasuringSurface {
    QImage image{1, 1, QImage::Format_ARGB32_Premultiplied};
    QPainter painter{&image};
};

class MeasuringContext final : private MeasuringSurface, public PainterContext {
public:
    MeasuringContext() : PainterContext(painter) {}
};

}  // namespace

std::unique_ptr<GraphicsContext> MakeMeasuringContext() {
    return std::make_unique<MeasuringContext>();
}

}  // namespace platform
