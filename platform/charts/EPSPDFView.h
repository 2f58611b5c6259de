#pragma once
// A small view showing one image taken as 300 dots per inch at screen scale (72), at the top left
// of the area it draws, reduced further when it does not fit.

#include "platform/charts/ChartViewBase.h"
#include "platform/graphics/Image.h"

namespace platform {

class EPSPDFView : public ChartViewBase {
public:
    explicit EPSPDFView(const ViewRect& frame);

    // Kept without a redisplay.
    void SetImage(const Image& image) { img = image; }
    const Image& GetImage() const { return img; }

    void DrawRect(GraphicsContext& context, const ViewRect& rect) override;

private:
    Image img;
};

}  // namespace platform
