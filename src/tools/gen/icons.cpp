// The desktop icons: the window's icon design at every size a desktop menu or
// taskbar asks for, as PNG in the hicolor theme's layout.

#include <cairo.h>

#include <filesystem>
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

}  // namespace

void WriteIcons(const std::string& iconDir) {
    for (const int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(iconDir) / "hicolor" / name / "apps";
        std::filesystem::create_directories(folder);
        WritePng(IconPixels(size), size, folder / "grostan.png");
    }
}

}  // namespace grostan::gen
