/*
 * Draws the image scaled from 300 to 72 dots per inch, shrunk to fit in two steps, width before
 * height.
 */
#include "platform/charts/EPSPDFView.h"

namespace platform {

EPSPDFView::EPSPDFView(const ViewRect& frame) : ChartViewBase(frame) {}

void EPSPDFView::DrawRect(GraphicsContext& context, const ViewRect& rect) {
    if (img.IsNull())
        return;
    const double iw = img.Width();
    const double ih = img.Height();
    double w = iw / 300 * 72;
    double h = ih / 300 * 72;
    // An image of 1200 by 600 pixels makes 288 by 144, which a rectangle 144 wide reduces to 144
    // by 72.
    if (w > rect.width) {
        h = rect.width * (h / w);
        w = rect.width;
    }
    if (h > rect.height) {
        w = rect.height * (w / h);
        h = rect.height;
    }
    context.DrawBitmap(img, ContextRect{0, 0, iw, ih}, ContextRect{rect.x, rect.y + rect.height - h, w, h}, 0.9,
                       ImageCompositing::SourceOver);
}

}  // namespace platform
