#pragma once
// A picture in memory, free of Qt: drawn into through a context, drawn from by a context, its
// pixels read back.

#include "platform/graphics/GraphicsContext.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Components 0 to 255.
struct ImagePixel {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 0;
};

class Image {
public:
    // No picture.
    Image();
    // Transparent pixels.
    Image(int width, int height);
    // The picture in a file's bytes (PNG, JPEG, GIF and the other kinds the platform reads); no
    // picture when the bytes are none of them.
    static Image FromData(const std::uint8_t* data, std::size_t size);
    Image(const Image& other);
    Image& operator=(const Image& other);
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    ~Image();

    bool IsNull() const;
    int Width() const;
    int Height() const;
    // Rows counted from the top; a point outside gives a transparent black pixel.
    ImagePixel PixelAt(int x, int y) const;
    // One bit per pixel, black or white, at the same size.
    Image ToOneBit() const;
    bool IsOneBit() const;
    // Dots per inch kept with the pixels (72 unless set).
    void SetResolution(double dotsPerInch);
    double Resolution() const;
    // False when the file could not be written.
    bool SavePng(const std::string& path) const;

    struct Impl;
    Impl& GetImpl() const { return *mImpl; }

private:
    std::unique_ptr<Impl> mImpl;
};

// A context that draws into the image: its origin at the top left running down, or with
// bottomUp at the bottom left running up. The image holds the drawing once the context is gone.
std::unique_ptr<GraphicsContext> MakeImageContext(Image& image, bool bottomUp);

}  // namespace platform
