/*
 * Reads a picture file's bytes under a size cap, recognises the format by its first bytes, and
 * turns an uncompressed Windows bitmap (8, 24 or 32 bits) or a JPEG into 16-bit pixels through
 * Rgb565. Both decoders check the declared width and height against kMaxPictureSide and
 * kMaxPicturePixels before sizing their output, and every refusal is a PictureError carrying the
 * given name. Each libjpeg call runs inside Guarded, so its long jump on error lands in a frame
 * with no destructors; the caller then destroys the decompressor and throws. TPicture replaces its
 * one block only after a decode has returned, and resamples it by nearest sample.
 */
#include "platform/formats/picture.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <algorithm>
#include <cstring>

#include <filesystem>
#include <fstream>

#include "platform/text/text.h"

namespace grostan {

namespace {

// The advertisement picture arrives from a server: everything about it is
// checked before memory is spent on it.
constexpr uint64_t kMaxFileBytes = 32u << 20;      // a 2048 x 2048 32-bit bitmap is 16 MiB
constexpr long kJpegMemoryLimit = 96L << 20;       // libjpeg's own working memory
constexpr int kMaxJpegScans = 500;                  // a progressive picture needs about ten

// Little-endian read; the caller keeps at + 3 inside the buffer. The top byte is widened to
// uint32_t before the shift, so a byte of 0x80 or more is not shifted into an int's sign bit.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

bool IsJpeg(const std::vector<uint8_t>& b) { return b.size() > 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }
// More than 54 bytes means the 14-byte file header and a 40-byte info header can be read, so every
// fixed-offset field DecodeBitmap reads, up to offset 49, is in range.
bool IsBitmap(const std::vector<uint8_t>& b) { return b.size() > 54 && b[0] == 'B' && b[1] == 'M'; }

// Works in 64 bits, so the product cannot overflow; at the limit it is 2048 x 2048 = 4,194,304
// pixels.
bool SizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

// mgr is the first member, so the pointer libjpeg holds in info->err can be cast back to the whole
// struct to reach the jump buffer and the message.
struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings about damaged data are not ours to print; the picture shows what it holds.
void OnJpegMessage(j_common_ptr, int) {}

// A progressive picture of thousands of tiny scans would keep the decoder
// busy for minutes within the download cap.
void OnJpegProgress(j_common_ptr info) {
    // libjpeg calls this while it works; the cast to a decompressor is made only when the
    // structure is one, and the message is written before the jump so check can quote it.
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans) {
        auto* err = reinterpret_cast<JpegErrors*>(info->err);
        std::snprintf(err->message, sizeof err->message, "more than %d scans", kMaxJpegScans);
        std::longjmp(err->jump, 1);
    }
}

// libjpeg reports an error by a long jump. Each of its calls is made here, in
// a function that owns no C++ object and throws nothing, so no jump skips a
// destructor, and the caller is free to throw (WebAssembly's exceptions
// refuse a function that does both).
bool Guarded(JpegErrors& errors, j_decompress_ptr info, void (*call)(j_decompress_ptr, void*), void* arg) {
    // setjmp returns 0 on the direct call and nonzero when OnJpegError or OnJpegProgress jumps
    // back, which becomes false. Only lambdas without captures convert to the function pointer, so
    // arg carries the row buffer.
    if (setjmp(errors.jump)) return false;
    call(info, arg);
    return true;
}

}  // namespace

PixelBlock DecodeBitmap(const std::string& name, const std::vector<uint8_t>& b) {
    if (!IsBitmap(b)) throw PictureError(name + ": not a bitmap picture");
    const uint32_t dataOffset = Le32(b, 10);
    const uint32_t headerSize = Le32(b, 14);
    // The info header must be at least 40 bytes and lie wholly inside the file, because the
    // palette position is derived from its size.
    if (headerSize < 40 || 14 + headerSize > b.size()) throw PictureError(name + ": unsupported bitmap header");
    const int32_t width = static_cast<int32_t>(Le32(b, 18));
    const int32_t rawHeight = static_cast<int32_t>(Le32(b, 22));
    const uint16_t bits = Le16(b, 28);
    const uint32_t compression = Le32(b, 30);
    const bool bottomUp = rawHeight > 0;
    const int64_t height64 = bottomUp ? int64_t{rawHeight} : -int64_t{rawHeight};  // INT_MIN negates safely
    if (!SizeAllowed(width, height64)) throw PictureError(name + ": bad bitmap size");
    const int height = static_cast<int>(height64);
    // Type 0 is uncompressed; type 3 is let through only at 32 bits, where the bytes are read in
    // the same blue, green, red order as the uncompressed case.
    if (compression != 0 && !(compression == 3 && bits == 32))
        throw PictureError(name + ": compressed bitmaps are not supported");
    if (bits != 8 && bits != 24 && bits != 32) throw PictureError(name + ": unsupported bitmap colour depth");
    // Rows are padded to whole 32-bit words: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3
    // words, 12 bytes; width 5 at 8 bits gives 2 words, 8 bytes.
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    // dataOffset is checked first so the subtraction cannot wrap; within the size limits stride *
    // height stays near 16 MiB.
    if (dataOffset > b.size() || stride * height > b.size() - dataOffset) throw PictureError(name + ": truncated bitmap");
    uint32_t palette[256] = {};
    if (bits == 8) {
        const size_t paletteAt = 14 + headerSize;
        // A stored count of 0 or above 256 means a full palette. Entries past a smaller count stay
        // zero, so pixel indexes beyond it give black.
        uint32_t colours = Le32(b, 46);
        if (colours == 0 || colours > 256) colours = 256;
        if (paletteAt + colours * 4 > dataOffset) throw PictureError(name + ": truncated bitmap palette");
        for (uint32_t i = 0; i < colours; ++i) palette[i] = Le32(b, paletteAt + i * 4);
    }
    PixelBlock out{width, height, std::vector<uint16_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = b.data() + dataOffset + stride * static_cast<size_t>(bottomUp ? height - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            uint8_t r, g, bl;
            if (bits == 8) {
                // Entries are stored blue, green, red, reserved, so read little-endian the blue is
                // the low byte.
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
    errors.mgr.emit_message = OnJpegMessage;
    // Set once jpeg_create_decompress has finished, so check destroys only a decompressor that
    // exists.
    bool created = false;
    // Destroys and throws outside Guarded, so no long jump ever crosses the throw.
    const auto check = [&](bool done) {
        if (done) return;
        if (created) jpeg_destroy_decompress(&info);
        throw PictureError(name + ": damaged JPEG picture (" + errors.message + ")");
    };
    check(Guarded(errors, &info, [](j_decompress_ptr i, void*) { jpeg_create_decompress(i); }, nullptr));
    created = true;
    info.mem->max_memory_to_use = kJpegMemoryLimit;
    // info points at this stack object, so every exit after this line destroys info before
    // leaving.
    jpeg_progress_mgr progress{};
    progress.progress_monitor = OnJpegProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    check(Guarded(errors, &info, [](j_decompress_ptr i, void*) { jpeg_read_header(i, TRUE); }, nullptr));
    // Before jpeg_start_decompress, which allocates for the declared size.
    if (!SizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        throw PictureError(name + ": JPEG picture of " + std::to_string(info.image_width) + " x " +
                           std::to_string(info.image_height) + " is larger than " +
                           std::to_string(kMaxPictureSide) + " x " + std::to_string(kMaxPictureSide));
    }
    // Asks libjpeg for three bytes per pixel, red, green and blue, as the width * 3 row buffer and
    // the conversion below assume.
    info.out_color_space = JCS_RGB;
    check(Guarded(errors, &info, [](j_decompress_ptr i, void*) { jpeg_start_decompress(i); }, nullptr));
    PixelBlock out;
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    std::vector<uint8_t> row(static_cast<size_t>(out.width) * 3);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        check(Guarded(errors, &info, [](j_decompress_ptr i, void* r) {
            JSAMPROW rows[1] = {static_cast<JSAMPROW>(r)};
            jpeg_read_scanlines(i, rows, 1);
        }, row.data()));
        for (int x = 0; x < out.width; ++x)
            out.pixels[static_cast<size_t>(y) * out.width + x] = Rgb565(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]);
    }
    check(Guarded(errors, &info, [](j_decompress_ptr i, void*) { jpeg_finish_decompress(i); }, nullptr));
    jpeg_destroy_decompress(&info);
    return out;
}

std::vector<uint8_t> ReadPictureFile(const std::string& path) {
    // The size is checked before anything is allocated: a sparse file can
    // claim any length without taking space on the disk.
    std::error_code ec;
    const std::filesystem::path file = Utf8Path(path);
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (!std::filesystem::exists(file, ec)) throw PictureError(path + ": no such picture file");
        throw PictureError(path + ": not a plain file");
    }
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) throw PictureError(path + ": cannot read the file (" + ec.message() + ")");
    if (size > kMaxFileBytes)
        throw PictureError(path + ": picture file of " + std::to_string(size) + " bytes is too large");
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw PictureError(path + ": cannot read the file");
    return bytes;
}

PixelBlock DecodePicture(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (IsJpeg(bytes)) return DecodeJpeg(name, bytes);
    if (IsBitmap(bytes)) return DecodeBitmap(name, bytes);
    throw PictureError(name + ": not a bitmap or JPEG picture");
}

void TPicture::LoadFromFile(const std::string& path) { pixels_ = DecodePicture(path, ReadPictureFile(path)); }

void TPicture::Assign(PixelBlock pixels) { pixels_ = std::move(pixels); }

PixelBlock TPicture::StretchedTo(int width, int height) const {
    // Negative sizes give an empty block; an empty picture yields a zero-filled block of the
    // requested size.
    PixelBlock out{std::max(width, 0), std::max(height, 0), {}};
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    if (Empty()) return out;
    for (int y = 0; y < out.height; ++y) {
        // Source row is y * sourceHeight / outHeight in 64 bits, always below sourceHeight because
        // y < outHeight: stretching 4 rows to 8, row 5 reads 20 / 8 = 2.
        const int sy = static_cast<int>(static_cast<int64_t>(y) * pixels_.height / out.height);
        for (int x = 0; x < out.width; ++x) {
            const int sx = static_cast<int>(static_cast<int64_t>(x) * pixels_.width / out.width);
            out.pixels[static_cast<size_t>(y) * out.width + x] = pixels_.at(sx, sy);
        }
    }
    return out;
}

}  // namespace grostan
