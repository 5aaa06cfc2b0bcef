// Picture files: bitmaps of the common depths, JPEG, and damaged files.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/formats/picture.h"

namespace grostan {
namespace {

// Writes v little-endian, low byte first, into the four bytes starting at `at`; the vector must
// already be long enough, since indexing does not grow it.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A 3 x 2 bitmap whose pixel (x, y) is (r = 80x, g = 100y, b = 7), bottom-up unless topDown.
std::vector<uint8_t> Bitmap(int bits, bool topDown = false) {
    const int w = 3, h = 2;
    // Rows are padded to a whole number of 32-bit words: 3 pixels at 24 bits is 72 bits, so (72 +
    // 31) / 32 = 3 words, or 12 bytes; at 8 bits the 24 bits give one word, 4 bytes.
    const size_t stride = ((w * bits + 31) / 32) * 4;
    const size_t palette = bits == 8 ? 256 * 4 : 0;
    // 54 bytes of file and info headers come before the pixels, and at 8 bits a 256-entry palette
    // of four bytes each sits between them.
    const size_t offset = 54 + palette;
    std::vector<uint8_t> b(offset + stride * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, static_cast<uint32_t>(offset));
    Put32(b, 14, 40);
    Put32(b, 18, w);
    // A negative height marks rows stored top-down; the cast keeps the -2 as its two's-complement
    // bit pattern.
    Put32(b, 22, topDown ? static_cast<uint32_t>(-h) : h);
    b[26] = 1;
    b[28] = static_cast<uint8_t>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Bottom-up files store the last row first, so row y is written at stored row h - 1 -
            // y.
            const size_t row = offset + stride * static_cast<size_t>(topDown ? y : h - 1 - y);
            const uint8_t r = static_cast<uint8_t>(80 * x), g = static_cast<uint8_t>(100 * y), bl = 7;
            if (bits == 8) {
                // Each of the six pixels gets its own palette entry, laid out blue, green, red
                // like the direct-colour pixels.
                const int index = y * w + x;
                b[row + x] = static_cast<uint8_t>(index);
                b[54 + index * 4] = bl;
                b[54 + index * 4 + 1] = g;
                b[54 + index * 4 + 2] = r;
            } else {
                uint8_t* p = &b[row + static_cast<size_t>(x) * (bits / 8)];
                p[0] = bl;
                p[1] = g;
                p[2] = r;
            }
        }
    return b;
}

TEST(Picture, BitmapsOfEveryDepthGiveTheSamePixels) {
    for (const auto& [bits, topDown] : {std::pair{8, false}, {24, false}, {32, false}, {24, true}}) {
        // All four layouts must decode to the same Rgb565 values for the same (x, y).
        const PixelBlock p = DecodeBitmap("b.bmp", Bitmap(bits, topDown));
        ASSERT_EQ(p.width, 3);
        ASSERT_EQ(p.height, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(p.at(x, y), Rgb565(static_cast<uint8_t>(80 * x), static_cast<uint8_t>(100 * y), 7))
                    << bits << " bits at " << x << "," << y;
    }
}

TEST(Picture, DamagedFilesAreReportedByName) {
    std::vector<uint8_t> truncated = Bitmap(24);
    // The 24-bit file is 54 + 12 * 2 = 78 bytes, so cutting it to 60 drops most of the pixel rows.
    truncated.resize(60);
    std::vector<uint8_t> wrongDepth = Bitmap(24);
    wrongDepth[28] = 16;
    std::vector<uint8_t> badSize = Bitmap(24);
    Put32(badSize, 18, 0);
    // The empty file and the bare signature check that even the header read reports failures by
    // name.
    const std::vector<uint8_t> cases[] = {truncated, wrongDepth, badSize, {}, {'B', 'M'}};
    for (const auto& bytes : cases) {
        try {
            DecodeBitmap("ad.bmp", bytes);
            FAIL();
        } catch (const PictureError& e) {
            // rfind with start 0 only matches at position 0, so this checks that the message
            // begins with the file name and a colon.
            EXPECT_EQ(std::string(e.what()).rfind("ad.bmp: ", 0), 0u) << e.what();
        }
    }
    try {
        // Only a start marker and the start of its first segment, with nothing after it.
        DecodeJpeg("ad.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0});
        FAIL();
    } catch (const PictureError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("ad.jpg: ", 0), 0u) << e.what();
    }
}

TEST(Picture, LoadingKeepsThePreviousPictureOnFailure) {
    const std::string good = testing::TempDir() + "/picture_good.bmp";
    const std::string bad = testing::TempDir() + "/picture_bad.bmp";
    const auto bmp = Bitmap(24);
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()), bmp.size());
    std::ofstream(bad, std::ios::binary) << "not a picture";
    TPicture picture;
    picture.LoadFromFile(good);
    // Neither the unreadable file nor the absent one may replace the 3-pixel-wide picture already
    // loaded.
    EXPECT_THROW(picture.LoadFromFile(bad), PictureError);
    EXPECT_THROW(picture.LoadFromFile(testing::TempDir() + "/missing.jpg"), PictureError);
    EXPECT_EQ(picture.Width(), 3);
    const PixelBlock stretched = picture.StretchedTo(6, 4);
    // Stretching 3 x 2 to 6 x 4 is expected to map each corner pixel to the matching corner of the
    // source.
    EXPECT_EQ(stretched.at(5, 3), picture.Pixels().at(2, 1));
    EXPECT_EQ(stretched.at(0, 0), picture.Pixels().at(0, 0));
}

}  // namespace
}  // namespace grostan
