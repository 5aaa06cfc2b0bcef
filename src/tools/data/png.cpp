/*
 * Converts between the collection's 16-bit RGB565 pixel blocks and PNG files through cairo.
 * ToCairoSurface widens each pixel to opaque 32-bit ARGB and turns the key colour into fully
 * transparent black; WritePng saves that surface, and the sheet command draws from it too. ReadPng
 * goes the other way: it loads a PNG, brings it to a 32-bit surface and maps each pixel back to
 * RGB565. Pixels under half alpha become the key, and opaque ones that land on the key are nudged
 * off it, so transparency and visible colour stay apart across a round trip.
 */
#include <stdexcept>

#include "platform/formats/data_file.h"
#include "cairo_surface.h"

namespace grostan::data {

namespace {

// 5 and 6 bit channels widened so that dropping the low bits gives them back.
uint32_t ToArgb(uint16_t c) {
    // Red is the top 5 bits, green the middle 6 and blue the low 5.
    const uint32_t r5 = c >> 11, g6 = (c >> 5) & 0x3f, b5 = c & 0x1f;
    // The top bits are copied into the empty low bits: r5 = 16 gives 128 | 4 = 132, and 132 >> 3
    // is 16 again; r5 = 31 gives 255.
    const uint32_t r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4), b = (b5 << 3) | (b5 >> 2);
    // Alpha is always 255, so the premultiplied value equals the plain colour.
    return 0xff000000u | (r << 16) | (g << 8) | b;
}

// Only a colour equal to the key changes, and only its blue field moves: key 0xF81F becomes
// 0xF81E, and key 0x0000 becomes 0x0001 with no carry into green.
uint16_t NudgedOffKey(uint16_t c, uint16_t key) {
    if (c != key) return c;
    return (c & 0x1f) > 0 ? static_cast<uint16_t>(c - 1) : static_cast<uint16_t>(c + 1);
}

}  // namespace

SurfacePtr ToCairoSurface(const PixelBlock& block, uint16_t key) {
    // The deleter destroys the surface even when the status check below throws.
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, block.width, block.height),
                       cairo_surface_destroy);
    // cairo reports a bad size or a failed allocation through the surface status, not through a
    // null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a picture of " + std::to_string(block.width) + "x" +
                                 std::to_string(block.height));
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    // The stride can exceed width * 4, so each row is found by stride, not by width.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < block.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < block.width; ++x) {
            const uint16_t c = block.at(x, y);
            // A key pixel is written as 0, which is fully transparent in premultiplied ARGB.
            row[x] = c == key ? 0u : ToArgb(c);
        }
    }
    // The pixels were written through the raw pointer, so cairo must be told before it reads them
    // for drawing or saving.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

void WritePng(const std::string& path, const PixelBlock& block, uint16_t key) {
    const SurfacePtr surface = ToCairoSurface(block, key);
    if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw DataFileError(path + ": cannot write the PNG file");
}

PixelBlock ReadPng(const std::string& path, uint16_t key) {
    // A failed load still returns a surface; the failure shows only in its status.
    SurfacePtr loaded(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
    const cairo_status_t status = cairo_surface_status(loaded.get());
    // A missing file gets its own message; every other failure names cairo's status text.
    if (status == CAIRO_STATUS_FILE_NOT_FOUND) throw DataFileError(path + ": cannot open the file");
    if (status != CAIRO_STATUS_SUCCESS)
        throw DataFileError(path + ": not a readable PNG picture (" + cairo_status_to_string(status) + ")");

    const int w = cairo_image_surface_get_width(loaded.get());
    const int h = cairo_image_surface_get_height(loaded.get());
    if (w < 1 || h < 1 || w > 8192 || h > 8192)
        throw DataFileError(path + ": a picture must be 1 to 8192 pixels each way, this one is " +
                            std::to_string(w) + "x" + std::to_string(h));

    // Whatever cairo chose for this PNG, read it as 32-bit ARGB.
    SurfacePtr argb(nullptr, cairo_surface_destroy);
    const cairo_format_t format = cairo_image_surface_get_format(loaded.get());
    // RGB24 and ARGB32 both store 32-bit pixels and can be read directly; the extra reference lets
    // both pointers destroy their own share.
    if (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) {
        argb.reset(cairo_surface_reference(loaded.get()));
    } else {
        // Other formats are painted onto a new ARGB32 surface with the SOURCE operator, which
        // copies the pixels rather than blending them over the empty surface.
        argb.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        cairo_t* cr = cairo_create(argb.get());
        cairo_set_source_surface(cr, loaded.get(), 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    const bool hasAlpha = cairo_image_surface_get_format(argb.get()) == CAIRO_FORMAT_ARGB32;

    // Flushing makes any pending cairo work visible in memory before the raw bytes are read.
    cairo_surface_flush(argb.get());
    const unsigned char* data = cairo_image_surface_get_data(argb.get());
    const int stride = cairo_image_surface_get_stride(argb.get());
    PixelBlock block;
    block.width = w;
    block.height = h;
    block.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            // Without alpha the top byte means nothing: the pixel is opaque.
            const uint32_t px = hasAlpha ? row[x] : row[x] | 0xFF000000u;
            // The key is the default, so any pixel that fails the alpha test below stays
            // transparent.
            uint16_t c = key;
            // Alpha 127 becomes the key and alpha 128 keeps its colour, which is then moved off
            // the key if needed.
            if ((px >> 24) >= 128) c = NudgedOffKey(PremultipliedArgbToRgb565(px), key);
            block.pixels[static_cast<size_t>(y) * w + x] = c;
        }
    }
    return block;
}

}  // namespace grostan::data
