// The desktop icons: the window's icon design at every size a desktop menu or
// taskbar asks for, as PNG in the hicolor theme's layout, as one Windows .ico
// for the program's resources (Explorer, the Start menu, the taskbar), and as
// the web page's tab and home-screen icons.

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "gen.h"
#include "assets/window_icon.h"

namespace grostan::gen {

namespace {

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

void WritePng(const std::vector<uint32_t>& straight, int size, const std::filesystem::path& file) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* rows = cairo_image_surface_get_data(surface);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint32_t p = straight[static_cast<size_t>(y) * size + x];
            const uint32_t a = p >> 24;
            // Cairo keeps colours premultiplied by alpha.
            const auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            reinterpret_cast<uint32_t*>(rows + static_cast<size_t>(y) * stride)[x] =
                a << 24 | pre((p >> 16) & 0xFF) << 16 | pre((p >> 8) & 0xFF) << 8 | pre(p & 0xFF);
        }
    cairo_surface_mark_dirty(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + file.string());
}

void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// One icon image as a Windows DIB: a 32-bit BGRA bitmap stored bottom-up,
// its height doubled for the (empty) AND mask that follows it; the alpha
// channel does the masking.
std::string IconDib(const std::vector<uint32_t>& straight, int size) {
    std::string dib;
    PutLe(dib, 40, 4);                             // BITMAPINFOHEADER
    PutLe(dib, static_cast<uint32_t>(size), 4);
    PutLe(dib, static_cast<uint32_t>(size * 2), 4);
    PutLe(dib, 1, 2);                              // planes
    PutLe(dib, 32, 2);                             // bits per pixel
    for (int i = 0; i < 6; ++i) PutLe(dib, 0, 4);  // BI_RGB, sizes, resolutions, palette
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) PutLe(dib, straight[static_cast<size_t>(y) * size + x], 4);
    const int maskRow = (size + 31) / 32 * 4;
    dib.append(static_cast<size_t>(maskRow) * size, '\0');
    return dib;
}

// The design on a full square of the interface's deepest olive, small
// enough to stay whole inside the circle a phone cuts a "maskable" icon to
// (its inner 80 %).
std::vector<uint32_t> MaskablePixels(int size) {
    constexpr uint32_t kBackground = 0xFF1C2114u;
    constexpr double kDesignShare = 0.72;
    const int inner = static_cast<int>(size * kDesignShare);
    const int offset = (size - inner) / 2;
    const std::vector<uint32_t> design = IconPixels(inner);
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, kBackground);
    for (int y = 0; y < inner; ++y)
        for (int x = 0; x < inner; ++x) {
            const uint32_t p = design[static_cast<size_t>(y) * inner + x];
            const uint32_t a = p >> 24;
            const auto over = [a](uint32_t top, uint32_t under) { return (top * a + under * (255 - a) + 127) / 255; };
            uint32_t& out = pixels[static_cast<size_t>(y + offset) * size + x + offset];
            out = 0xFF000000u | over((p >> 16) & 0xFF, (out >> 16) & 0xFF) << 16 |
                  over((p >> 8) & 0xFF, (out >> 8) & 0xFF) << 8 | over(p & 0xFF, out & 0xFF);
        }
    return pixels;
}

}  // namespace

void WriteWebIcons(const std::string& dir) {
    std::filesystem::create_directories(dir);
    const std::filesystem::path folder = dir;
    for (const int size : {32, 192, 512})
        WritePng(IconPixels(size), size, folder / ("grostan-icon-" + std::to_string(size) + ".png"));
    WritePng(MaskablePixels(512), 512, folder / "grostan-icon-maskable-512.png");
}

void WriteWindowsIcon(const std::string& file) {
    std::string directory, images;
    const int count = static_cast<int>(std::size(kIconSizes));
    PutLe(directory, 0, 2);  // ICONDIR: reserved, type 1 (icon), count
    PutLe(directory, 1, 2);
    PutLe(directory, static_cast<uint32_t>(count), 2);
    const uint32_t firstImage = 6 + 16 * static_cast<uint32_t>(count);
    for (const int size : kIconSizes) {
        const std::string dib = IconDib(IconPixels(size), size);
        directory += static_cast<char>(size & 0xFF);  // 256 is written as 0
        directory += static_cast<char>(size & 0xFF);
        PutLe(directory, 0, 2);  // no palette, reserved
        PutLe(directory, 1, 2);  // planes
        PutLe(directory, 32, 2);
        PutLe(directory, static_cast<uint32_t>(dib.size()), 4);
        PutLe(directory, firstImage + static_cast<uint32_t>(images.size()), 4);
        images += dib;
    }
    std::ofstream out(file, std::ios::binary);
    out << directory << images;
    if (!out.flush()) throw std::runtime_error("cannot write " + file);
}

void WriteIcons(const std::string& iconDir) {
    for (const int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(iconDir) / "hicolor" / name / "apps";
        std::filesystem::create_directories(folder);
        WritePng(IconPixels(size), size, folder / "grostan.png");
    }
}

}  // namespace grostan::gen
