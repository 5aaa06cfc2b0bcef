#include "art_gameplay.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gen.h"

namespace grostan::gen {

namespace {

// GROSTAN_ART_PREVIEW=DIR writes every battlefield picture as a PNG, keyed
// pixels shown on grey, so the art can be looked at without the game.
void WritePreview(const std::vector<GraphicItem>& items, size_t first, const std::string& dir) {
    std::filesystem::create_directories(dir);
    for (size_t i = first; i < items.size(); ++i) {
        const GraphicItem& it = items[i];
        const PixelBlock& p = it.picture;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height);
        auto* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < p.height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < p.width; ++x) {
                const uint16_t c = p.at(x, y);
                const bool key = c == it.transparentColor && it.transparentColor == kKeyColor &&
                                 !(it.name.rfind("Scene", 0) == 0 && it.name.find('_') == std::string::npos);
                const bool cellEdge = it.patternWidth > 0 && x % it.patternWidth == 0 && x > 0;
                uint32_t r = ((c >> 11) & 31) * 255 / 31, g = ((c >> 5) & 63) * 255 / 63, b = (c & 31) * 255 / 31;
                if (key) r = g = b = ((x / 8 + y / 8) % 2) ? 0x9a : 0xb4;
                if (cellEdge && key) r = 255, g = b = 0;
                row[x] = (r << 16) | (g << 8) | b;
            }
        }
        cairo_surface_mark_dirty(s);
        std::string file = it.name;
        std::replace(file.begin(), file.end(), ' ', '_');
        cairo_surface_write_to_png(s, (std::filesystem::path(dir) / (file + ".png")).c_str());
        cairo_surface_destroy(s);
    }
}

}  // namespace

void AddGameplayArt(std::vector<GraphicItem>& items) {
    const size_t first = items.size();
    art::AddScenes(items);
    art::AddSoldiers(items);
    art::AddMachines(items);
    art::AddWeapon(items);
    art::AddEffects(items);
    if (const char* dir = std::getenv("GROSTAN_ART_PREVIEW")) WritePreview(items, first, dir);
}

}  // namespace grostan::gen
