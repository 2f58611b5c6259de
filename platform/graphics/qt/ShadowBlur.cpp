#include "platform/graphics/qt/ShadowBlur.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// Columns a strip: the blur is done, strip by strip, over the rows it can reach there.
constexpr int kStripColumns = 32;

// The rows of each strip of columns that a blur of that radius, all passes done, can make not
// clear: those within the passes' reach of a pixel not clear, in any column within their reach.
// Everywhere else every pass leaves the picture clear, as it was.
struct Reach {
    std::vector<int> top;
    std::vector<int> bottom;  // past the last row
};

Reach ReachOfBlur(const QImage& image, int radius) {
    const int width = image.width();
    const int height = image.height();
    const int spread = 3 * radius;
    std::vector<int> first(static_cast<std::size_t>(width), height);
    std::vector<int> last(static_cast<std::size_t>(width), -1);
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (row[x] == 0)
                continue;
            first[static_cast<std::size_t>(x)] = std::min(first[static_cast<std::size_t>(x)], y);
            last[static_cast<std::size_t>(x)] = y;
        }
    }
    const int strips = (width + kStripColumns - 1) / kStripColumns;
    Reach reach{std::vector<int>(static_cast<std::size_t>(strips), 0),
                std::vector<int>(static_cast<std::size_t>(strips), 0)};
    for (int s = 0; s < strips; ++s) {
        const int from = std::max(0, s * kStripColumns - spread);
        const int to = std::min(width, (s + 1) * kStripColumns + spread);
        int top = height;
        int bottom = -1;
        for (int x = from; x < to; ++x) {
            top = std::min(top, first[static_cast<std::size_t>(x)]);
            bottom = std::max(bottom, last[static_cast<std::size_t>(x)]);
        }
        if (bottom < top)
            continue;
        reach.top[static_cast<std::size_t>(s)] = std::max(0, top - spread);
        reach.bottom[static_cast<std::size_t>(s)] = std::min(height, bottom + spread + 1);
    }
    return reach;
}

template <int Channels>
class BoxBlur {
public:
    BoxBlur(QImage& image, int radius, const Reach& reach)
        : mImage(image), mRadius(radius), mWindow(2 * radius + 1), mReach(reach),
          // sum / window as (sum * mInverse) >> 32, exact while 255 window² stays below 2^32: a
          // window holds at most 255 of it.
          mInverse((std::uint64_t{1} << 32) / static_cast<std::uint64_t>(mWindow) + 1),
          mExact(mWindow < 4096) {}

    // Each row over the runs of strips that reach it; beyond a run the row is clear.
    void Rows() {
        const int width = mImage.width();
        const int strips = static_cast<int>(mReach.top.size());
        std::vector<std::uint32_t> padded;
        for (int y = 0; y < mImage.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(mImage.scanLine(y));
            for (int s = 0; s < strips;) {
                if (!Reaches(s, y)) {
                    ++s;
                    continue;
                }
                int end = s + 1;
                while (end < strips && Reaches(end, y))
                    ++end;
                const int from = s * kStripColumns;
                const int to = std::min(width, end * kStripColumns);
                Row(row + from, to - from, padded);
                s = end;
            }
        }
    }

    // Strip by strip over the rows it reaches, each column's sum kept from row to row; above and
    // below them the strip is clear.
    void Columns() {
        const int width = mImage.width();
        const int strips = static_cast<int>(mReach.top.size());
        std::vector<std::uint32_t> source;
        std::vector<std::uint32_t> sums;
        for (int s = 0; s < strips; ++s) {
            const int top = mReach.top[static_cast<std::size_t>(s)];
            const int bottom = mReach.bottom[static_cast<std::size_t>(s)];
            if (bottom <= top)
                continue;
            const int from = s * kStripColumns;
            const int columns = std::min(width, from + kStripColumns) - from;
            const std::size_t line = static_cast<std::size_t>(columns * Channels);
            // The strip as it was, for the rows leaving and entering the windows.
            source.resize(line * static_cast<std::size_t>(bottom - top));
            for (int y = top; y < bottom; ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(mImage.constScanLine(y)) + from;
                std::uint32_t* out = source.data() + line * static_cast<std::size_t>(y - top);
                for (int x = 0; x < columns; ++x)
                    Unpack(row[x], out + x * Channels);
            }
            auto sourceRow = [&](int y) { return source.data() + line * static_cast<std::size_t>(y - top); };
            sums.assign(line, 0);
            for (int y = top; y < std::min(bottom, top + mRadius + 1); ++y) {
                const std::uint32_t* entering = sourceRow(y);
                for (std::size_t i = 0; i < line; ++i)
                    sums[i] += entering[i];
            }
            for (int y = top; y < bottom; ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(mImage.scanLine(y)) + from;
                for (int x = 0; x < columns; ++x)
                    row[x] = Pack(sums.data() + x * Channels);
                if (y - mRadius >= top) {
                    const std::uint32_t* leaving = sourceRow(y - mRadius);
                    for (std::size_t i = 0; i < line; ++i)
                        sums[i] -= leaving[i];
                }
                if (y + mRadius + 1 < bottom) {
                    const std::uint32_t* entering = sourceRow(y + mRadius + 1);
                    for (std::size_t i = 0; i < line; ++i)
                        sums[i] += entering[i];
                }
            }
        }
    }

private:
    bool Reaches(int strip, int y) const {
        return mReach.top[static_cast<std::size_t>(strip)] <= y && y < mReach.bottom[static_cast<std::size_t>(strip)];
    }

    // One run of a row, clear on both sides.
    void Row(QRgb* pixels, int count, std::vector<std::uint32_t>& padded) const {
        // The run's channels with the radius's clear pixels on each side, and one more.
        padded.assign(static_cast<std::size_t>((count + 2 * mRadius + 1) * Channels), 0);
        std::uint32_t* channels = padded.data() + mRadius * Channels;
        for (int x = 0; x < count; ++x)
            Unpack(pixels[x], channels + x * Channels);
        std::uint32_t sum[Channels] = {};
        for (int i = 0; i < mWindow; ++i)
            for (int c = 0; c < Channels; ++c)
                sum[c] += padded[static_cast<std::size_t>(i * Channels + c)];
        for (int x = 0; x < count; ++x) {
            pixels[x] = Pack(sum);
            const std::uint32_t* leaving = padded.data() + x * Channels;
            const std::uint32_t* entering = padded.data() + (x + mWindow) * Channels;
            for (int c = 0; c < Channels; ++c)
                sum[c] += entering[c] - leaving[c];
        }
    }

    static void Unpack(QRgb pixel, std::uint32_t* out) {
        out[0] = qAlpha(pixel);
        if constexpr (Channels == 4) {
            out[1] = qRed(pixel);
            out[2] = qGreen(pixel);
            out[3] = qBlue(pixel);
        }
    }
    std::uint32_t Mean(std::uint32_t sum) const {
        if (!mExact)
            return sum / static_cast<std::uint32_t>(mWindow);
        return static_cast<std::uint32_t>((sum * mInverse) >> 32);
    }
    QRgb Pack(const std::uint32_t* sum) const {
        if constexpr (Channels == 1)
            return Mean(sum[0]) << 24;
        else
            return qRgba(static_cast<int>(Mean(sum[1])), static_cast<int>(Mean(sum[2])),
                         static_cast<int>(Mean(sum[3])), static_cast<int>(Mean(sum[0])));
    }

    QImage& mImage;
    int mRadius;
    int mWindow;
    const Reach& mReach;
    std::uint64_t mInverse;
    bool mExact;
};

template <int Channels>
void BlurInPasses(QImage& image, int radius) {
    const Reach reach = ReachOfBlur(image, radius);
    BoxBlur<Channels> blur(image, radius, reach);
    for (int pass = 0; pass < 3; ++pass) {
        blur.Rows();
        blur.Columns();
    }
}

}  // namespace

void BlurShadowPicture(QImage& image, int radius, bool alphaOnly) {
    if (alphaOnly)
        BlurInPasses<1>(image, radius);
    else
        BlurInPasses<4>(image, radius);
}

}  // namespace platform
