#pragma once
// Picture files loaded by name (the advertisement and its background, the
// exit promo screen's pictures): Windows bitmaps and JPEG, converted to our
// 16-bit pixels.

#include <cstdint>
#include <stdexcept>
#include <vector>
#include <string>

#include "platform/pixels/surface.h"

namespace grostan {

class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Largest picture we decode: the screens show at most 800 x 600, and a
// bigger picture only costs decoding time and memory.
inline constexpr int kMaxPictureSide = 2048;
inline constexpr int64_t kMaxPicturePixels = int64_t{kMaxPictureSide} * kMaxPictureSide;

class TPicture {
public:
    // Replaces the picture; throws PictureError naming the file when it is
    // missing or not a bitmap or JPEG picture we can read. On failure the
    // previous picture stays.
    void LoadFromFile(const std::string& path);
    // A picture decoded elsewhere (the advertisement, on the download thread).
    void Assign(PixelBlock pixels);
    bool Empty() const { return pixels_.pixels.empty(); }
    int Width() const { return pixels_.width; }
    int Height() const { return pixels_.height; }
    const PixelBlock& Pixels() const { return pixels_; }
    // The picture stretched to width x height (nearest sample).
    PixelBlock StretchedTo(int width, int height) const;
    // Unscaled, top-left at (x, y), opaque.
    void Draw(Surface& dest, int x, int y) const { dest.CopyBlock(pixels_, x, y); }

private:
    PixelBlock pixels_;
};

// The file's bytes, refused before reading when the file is implausibly large.
std::vector<uint8_t> ReadPictureFile(const std::string& path);
// Decoders, also used on their own by tests and fuzzers. They throw
// PictureError for anything they cannot read or that exceeds the limits above.
PixelBlock DecodePicture(const std::string& name, const std::vector<uint8_t>& bytes);
PixelBlock DecodeBitmap(const std::string& name, const std::vector<uint8_t>& bytes);
PixelBlock DecodeJpeg(const std::string& name, const std::vector<uint8_t>& bytes);

}  // namespace grostan
