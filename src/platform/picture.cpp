/*
 * Decodes BMP and JPEG files into RGB565 pixel blocks and rescales them. LoadFromFile reads the
 * whole file, picks a decoder from its first bytes and reports every failure as PictureError.
 * DecodeBitmap parses the headers itself. DecodeJpeg drives libjpeg, whose fatal errors come back
 * into it through a longjmp. StretchedTo resamples by nearest neighbour to any size.
 */
#include "platform/picture.h"

#include <jpeglib.h>

#include <csetjmp>
#include <algorithm>
#include <cstring>

#include "platform/data_file.h"

namespace grostan {

namespace {

constexpr int kMaxSide = 8192;

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    // Only the last byte is widened to uint32_t before its 24-bit shift; the others promote to
    // int, where shifts of up to 16 stay in range.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

bool IsJpeg(const std::vector<uint8_t>& b) { return b.size() > 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }
// More than 54 bytes means the 14-byte file header and a 40-byte info header are there for the
// fixed-offset reads below.
bool IsBitmap(const std::vector<uint8_t>& b) { return b.size() > 54 && b[0] == 'B' && b[1] == 'M'; }

// mgr comes first, so the jpeg_error_mgr pointer libjpeg holds can be cast back to the whole
// struct in OnJpegError.
struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's error_exit must not return: the message is formatted into the struct, then control
// jumps back to the setjmp in DecodeJpeg.
void OnJpegError(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, err->message);
    std::longjmp(err->jump, 1);
}

}  // namespace

PixelBlock DecodeBitmap(const std::string& name, const std::vector<uint8_t>& b) {
    if (!IsBitmap(b)) throw PictureError(name + ": not a bitmap picture");
    const uint32_t dataOffset = Le32(b, 10);
    const uint32_t headerSize = Le32(b, 14);
    // Headers shorter than 40 bytes lack the fields read below.
    if (headerSize < 40 || 14 + headerSize > b.size()) throw PictureError(name + ": unsupported bitmap header");
    const int32_t width = static_cast<int32_t>(Le32(b, 18));
    const int32_t rawHeight = static_cast<int32_t>(Le32(b, 22));
    const uint16_t bits = Le16(b, 28);
    const uint32_t compression = Le32(b, 30);
    // A positive height stores rows bottom to top; a negative one, top to bottom.
    const bool bottomUp = rawHeight > 0;
    const int height = bottomUp ? rawHeight : -rawHeight;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        throw PictureError(name + ": bad bitmap size");
    // Bitfield compression is accepted only for 32-bit pixels; its masks are not read, and the
    // bytes are taken as blue, green, red.
    if (compression != 0 && !(compression == 3 && bits == 32))
        throw PictureError(name + ": compressed bitmaps are not supported");
    if (bits != 8 && bits != 24 && bits != 32) throw PictureError(name + ": unsupported bitmap colour depth");
    // Rows are padded to 4 bytes: a width of 3 at 24 bits gives (72 + 31) / 32 × 4 = 12 bytes.
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    // The subtraction happens only once dataOffset is known to lie within the file, so it cannot
    // wrap.
    if (dataOffset > b.size() || stride * height > b.size() - dataOffset) throw PictureError(name + ": truncated bitmap");
    uint32_t palette[256] = {};
    if (bits == 8) {
        const size_t paletteAt = 14 + headerSize;
        uint32_t colours = Le32(b, 46);
        // A count of 0 or over 256 means a full 256-entry table; pixels that index past the stored
        // colours read the zeroed entries as black.
        if (colours == 0 || colours > 256) colours = 256;
        // The palette lies between the headers and the pixel data.
        if (paletteAt + colours * 4 > dataOffset) throw PictureError(name + ": truncated bitmap palette");
        for (uint32_t i = 0; i < colours; ++i) palette[i] = Le32(b, paletteAt + i * 4);
    }
    PixelBlock out{width, height, std::vector<uint16_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        // Bottom-up files take output row y from file row height - 1 - y, so out is always top to
        // bottom.
        const uint8_t* row = b.data() + dataOffset + stride * static_cast<size_t>(bottomUp ? height - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            uint8_t r, g, bl;
            if (bits == 8) {
                // Palette entries are stored as blue, green, red, then a reserved byte.
                const uint32_t c = palette[row[x]];
                bl = c & 0xFF;
                g = (c >> 8) & 0xFF;
                r = (c >> 16) & 0xFF;
            } else {
                const uint8_t* p = row + static_cast<size_t>(x) * (bits / 8);
                bl = p[0];
                g = p[1];
                r = p[2];
            }
            out.pixels[static_cast<size_t>(y) * width + x] = Rgb565(r, g, bl);
        }
    }
    return out;
}

PixelBlock DecodeJpeg(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!IsJpeg(bytes)) throw PictureError(name + ": not a JPEG picture");
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = OnJpegError;
    PixelBlock out;
    std::vector<uint8_t> row;
    // A nonzero return means OnJpegError jumped back here; the decompressor is destroyed before
    // the exception leaves. out and row are created before this point, so the jump back crosses no
    // object created after it.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        throw PictureError(name + ": damaged JPEG picture (" + errors.message + ")");
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Requests RGB output at three bytes a pixel, which the row buffer and the conversion loop
    // assume.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // Checked after jpeg_start_decompress, the first point at which the output size is known.
    if (info.output_width == 0 || info.output_height == 0 || info.output_width > kMaxSide ||
        info.output_height > kMaxSide) {
        jpeg_destroy_decompress(&info);
        throw PictureError(name + ": bad JPEG size");
    }
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    row.resize(static_cast<size_t>(out.width) * 3);
    // One scanline is read at a time; output_scanline advances with each read and gives the row's
    // y.
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < out.width; ++x)
            out.pixels[static_cast<size_t>(y) * out.width + x] = Rgb565(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

void TPicture::LoadFromFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    try {
        // Read failures are rethrown as PictureError, the same type as decode failures.
        bytes = ReadWholeFile(path);
    } catch (const DataFileError& e) {
        throw PictureError(e.what());
    }
    // The decoder is chosen by content, not by the file's extension.
    if (IsJpeg(bytes))
        pixels_ = DecodeJpeg(path, bytes);
    else if (IsBitmap(bytes))
        pixels_ = DecodeBitmap(path, bytes);
    else
        throw PictureError(path + ": not a bitmap or JPEG picture");
}

PixelBlock TPicture::StretchedTo(int width, int height) const {
    // Negative sizes give an empty block; an empty source gives a zero-filled block of the
    // requested size.
    PixelBlock out{std::max(width, 0), std::max(height, 0), {}};
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    if (Empty()) return out;
    for (int y = 0; y < out.height; ++y) {
        // Nearest neighbour: scaling 4×4 down to 2×2 takes source rows and columns 0 and 2. The
        // 64-bit product keeps y × height from overflowing.
        const int sy = static_cast<int>(static_cast<int64_t>(y) * pixels_.height / out.height);
        for (int x = 0; x < out.width; ++x) {
            const int sx = static_cast<int>(static_cast<int64_t>(x) * pixels_.width / out.width);
            out.pixels[static_cast<size_t>(y) * out.width + x] = pixels_.at(sx, sy);
        }
    }
    return out;
}

}  // namespace grostan
