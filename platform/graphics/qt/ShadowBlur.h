#pragma once
// The blur of a shadow's picture: a box blur, three passes each way, close to a gaussian.

class QImage;

namespace platform {

// Blurs a premultiplied picture in place: each pass sets each pixel to the mean (rounded down) of
// the 2 radius + 1 pixels around it in its row, then in its column, what lies beyond the edges
// counting as clear. With `alphaOnly` the alpha alone is worked on, for a picture whose colour
// channels are all clear (a black shadow's): they stay clear. The work is done only where the
// blur can reach from what is not clear, for a picture mostly clear around a thin shape.
void BlurShadowPicture(QImage& image, int radius, bool alphaOnly);

}  // namespace platform
