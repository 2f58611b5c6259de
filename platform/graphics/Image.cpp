/*
 * Keeps a QImage behind a private struct and offers loading, pixel reading, a one-bit copy,
 * resolution and PNG output on it. Copying duplicates the struct, while moving swaps the pixels,
 * so a moved-from image still has a struct to work on. A drawing context paints straight into the
 * same QImage, so the image must outlive it.
 */
#include "platform/graphics/Image.h"

#include "platform/graphics/qt/ImageImpl.h"
#include "platform/graphics/qt/PainterContext.h"

#include <QPainter>

#include <cmath>

namespace platform {

namespace {

constexpr double kInchesPerMeter = 39.37007874015748;

// The painter lives as long as the context over it, and ends before the image is read.
struct ImageSurface {
    explicit ImageSurface(QImage& image) : painter(&image) {}
    QPainter painter;
};

// The surface is the first base, so its painter exists before PainterContext receives it and ends
// after that context is destroyed.
class ImageContext final : private ImageSurface, public PainterContext {
public:
    ImageContext(QImage& image, bool bottomUp) : ImageSurface(image), PainterContext(painter) {
        // With a height of 100, y = 0 lands on 100 and y = 100 on 0, so y grows upward from the
        // bottom edge.
        if (bottomUp) {
            painter.translate(0, image.height());
            painter.scale(1, -1);
        }
    }
};

}  // namespace

Image::Image() : mImpl(std::make_unique<Impl>()) {}

Image::Image(int width, int height) : mImpl(std::make_unique<Impl>()) {
    if (width > 0 && height > 0) {
        mImpl->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
        mImpl->image.fill(Qt::transparent);
    }
}

Image Image::FromData(const std::uint8_t* data, std::size_t size) {
    Image image;
    // loadFromData is given an int length, so a size beyond that range is refused before the cast;
    // the image then stays null.
    if (data != nullptr && size > 0 && size <= static_cast<std::size_t>(INT32_MAX))
        image.mImpl->image.loadFromData(data, static_cast<int>(size));
    return image;
}

Image::Image(const Image& other) : mImpl(std::make_unique<Impl>(*other.mImpl)) {}

Image& Image::operator=(const Image& other) {
    if (this != &other)
        *mImpl = *other.mImpl;
    return *this;
}

Image::Image(Image&& other) noexcept : mImpl(std::make_unique<Impl>()) {
    std::swap(mImpl->image, other.mImpl->image);
}

Image& Image::operator=(Image&& other) noexcept {
    std::swap(mImpl->image, other.mImpl->image);
    return *this;
}

Image::~Image() = default;

bool Image::IsNull() const {
    return mImpl->image.isNull();
}

int Image::Width() const {
    return mImpl->image.width();
}

int Image::Height() const {
    return mImpl->image.height();
}

ImagePixel Image::PixelAt(int x, int y) const {
    if (!mImpl->image.valid(x, y))
        return {};
    const QColor color = mImpl->image.pixelColor(x, y);
    return ImagePixel{color.red(), color.green(), color.blue(), color.alpha()};
}

Image Image::ToOneBit() const {
    Image converted;
    if (IsNull())
        return converted;
    // Transparent pixels count as the white paper under them.
    QImage flat(mImpl->image.size(), QImage::Format_RGB32);
    // A new QImage starts with undefined pixels, so it must be filled before the picture is
    // blended over it.
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, mImpl->image);
    }
    converted.mImpl->image = flat.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
    // The flat image was created with a default resolution, so the source's own is carried over
    // here.
    converted.mImpl->image.setDotsPerMeterX(mImpl->image.dotsPerMeterX());
    converted.mImpl->image.setDotsPerMeterY(mImpl->image.dotsPerMeterY());
    return converted;
}

bool Image::IsOneBit() const {
    return mImpl->image.depth() == 1;
}

void Image::SetResolution(double dotsPerInch) {
    // QImage stores whole dots per metre, so the value is rounded: 72 gives 2834.65, kept as 2835,
    // and Resolution then answers about 72.009.
    const int perMeter = static_cast<int>(std::lround(dotsPerInch * kInchesPerMeter));
    mImpl->image.setDotsPerMeterX(perMeter);
    mImpl->image.setDotsPerMeterY(perMeter);
}

double Image::Resolution() const {
    return mImpl->image.dotsPerMeterX() / kInchesPerMeter;
}

bool Image::SavePng(const std::string& path) const {
    return !IsNull() && mImpl->image.save(QString::fromStdString(path), "PNG");
}

std::unique_ptr<GraphicsContext> MakeImageContext(Image& image, bool bottomUp) {
    // A painter cannot begin on a null QImage, so drawing meant for a null image lands on this one
    // shared pixel and never reaches the image.
    static QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
    QImage& pixels = image.IsNull() ? nothing : image.GetImpl().image;
    return std::make_unique<ImageContext>(pixels, bottomUp);
}

}  // namespace platform
