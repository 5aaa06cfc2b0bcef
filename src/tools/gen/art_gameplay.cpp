/*
 * Adds the generated battlefield art to a picture list and, when GROSTAN_ART_PREVIEW names a
 * folder, writes PNG previews of it there. AddGameplayArt records where the new items start,
 * appends them through the art:: functions, and then runs three previews: one PNG per new picture,
 * one composed shot per layout scene, and a sheet of the rifle's six zones. The shots draw through
 * Blit, which turns RGB565 into RGB24 pixels and skips the key colour, onto 800x600 surfaces. The
 * cairo status of the preview writes is not checked.
 */
#include "art_gameplay.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/asset_names.h"
#include "assets/layout.h"
#include "gen.h"

namespace grostan::gen {

namespace {

// GROSTAN_ART_PREVIEW=DIR writes every battlefield picture as a PNG, keyed
// pixels shown on grey, so the art can be looked at without the game.
void WritePreview(const std::vector<GraphicItem>& items, size_t first, const std::string& dir) {
    // This overload throws std::filesystem::error when the folder cannot be made.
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
                // The checker replaces the key only for items keyed with kKeyColor, and not for a
                // bare background such as "Scene1", which has no underscore; "Scene1_tree" would
                // get it.
                const bool key = c == it.transparentColor && it.transparentColor == kKeyColor &&
                                 !(it.name.rfind("Scene", 0) == 0 && it.name.find('_') == std::string::npos);
                // True on the first column of each pattern after the first, so x = 0 is never
                // marked.
                const bool cellEdge = it.patternWidth > 0 && x % it.patternWidth == 0 && x > 0;
                // Linear scaling: 31 maps to 255, and a 5-bit 16 maps to 131.
                uint32_t r = ((c >> 11) & 31) * 255 / 31, g = ((c >> 5) & 63) * 255 / 63, b = (c & 31) * 255 / 31;
                // Eight-pixel squares in two greys.
                if (key) r = g = b = ((x / 8 + y / 8) % 2) ? 0x9a : 0xb4;
                // Pattern borders show in red only over key pixels, never over the art.
                if (cellEdge && key) r = 255, g = b = 0;
                row[x] = (r << 16) | (g << 8) | b;
            }
        }
        cairo_surface_mark_dirty(s);
        std::string file = it.name;
        // Only spaces are replaced; every other character of the name is kept.
        std::replace(file.begin(), file.end(), ' ', '_');
        cairo_surface_write_to_png(s, (std::filesystem::path(dir) / (file + ".png")).c_str());
        cairo_surface_destroy(s);
    }
}

// Linear search that returns the first match, or nullptr.
const GraphicItem* Find(const std::vector<GraphicItem>& items, const std::string& name) {
    for (const auto& it : items)
        if (it.name == name) return &it;
    return nullptr;
}

// Pattern `index` of a picture onto an RGB24 surface, key colour skipped.
void Blit(cairo_surface_t* s, const GraphicItem& it, int index, int x, int y) {
    // A pattern size of 0 means the whole picture is one pattern.
    const int pw = it.patternWidth > 0 ? it.patternWidth : it.picture.width;
    const int ph = it.patternHeight > 0 ? it.patternHeight : it.picture.height;
    const int cols = it.picture.width / pw;
    // Patterns run row by row: in a 400-wide picture of 100-wide patterns, cols is 4, and index 5
    // starts at x 100 of the second pattern row.
    const int sx = (index % cols) * pw, sy = (index / cols) * ph;
    auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int j = 0; j < ph; ++j)
        for (int i = 0; i < pw; ++i) {
            const int dx = x + i, dy = y + j;
            // Pixels outside the surface are skipped one by one, so a sprite may hang off any
            // edge.
            if (dx < 0 || dy < 0 || dx >= cairo_image_surface_get_width(s) || dy >= cairo_image_surface_get_height(s)) continue;
            const uint16_t c = it.picture.at(sx + i, sy + j);
            if (c == it.transparentColor) continue;
            const uint32_t r = ((c >> 11) & 31) * 255 / 31, g = ((c >> 5) & 63) * 255 / 63, b = (c & 31) * 255 / 31;
            // Written straight to memory; callers mark the surface dirty afterwards.
            reinterpret_cast<uint32_t*>(data + static_cast<size_t>(dy) * stride)[dx] = (r << 16) | (g << 8) | b;
        }
}

// Each scene as the player sees it: scenery by depth, a few enemies on their bands, the gun.
void WriteSceneShots(const std::vector<GraphicItem>& items, const std::string& dir) {
    struct Drawn {
        const GraphicItem* item;
        // `z` is the bottom edge used as the drawing depth.
        int pattern, x, y, z;
    };
    for (size_t s = 0; s < layout::kScenes.size(); ++s) {
        const auto& scene = layout::kScenes[s];
        cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
        // Every background and scenery picture named by the layout must be in `items`, as Find's
        // result is dereferenced directly.
        Blit(shot, *Find(items, std::string(scene.background)), 0, 0, 0);
        std::vector<Drawn> drawn;
        for (int i = 0; i < scene.sceneryCount; ++i) {
            const auto* it = Find(items, std::string(scene.scenery[i].picture));
            // Scenery depth is its top Y plus its height, that is, where it stands.
            drawn.push_back({it, 0, scene.scenery[i].X, scene.scenery[i].Y, scene.scenery[i].Y + it->picture.height});
        }
        auto enemy = [&](int kind, const char* suffix, int pattern, int x, int feet) {
            const auto* it = Find(items, assets::EnemyPicture(kind, suffix));
            // Enemies are placed by their feet: the sprite's top is feet minus pattern height, and
            // its depth is the feet line.
            drawn.push_back({it, pattern, x, feet - it->patternHeight, feet});
        };
        // The first enemy kind follows the scene index, and the fourth cycles through kinds 5 to 7
        // and moves 200 pixels right per scene.
        enemy(1 + static_cast<int>(s), "_move", 1, 200, 519);
        enemy(2, "_fight", 0, 420, 500);
        enemy(4, "_move_back", 3, 600, 470);
        enemy(5 + static_cast<int>(s % 3), "_move", 0, 40 + 200 * static_cast<int>(s), 369);
        enemy(6, "_fight", 1, 470, 330);
        enemy(8, "_move_back", 2, 560, 170);
        // Items higher on the screen are drawn first; the stable sort keeps scenery ahead of an
        // enemy at the same depth.
        std::stable_sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) { return a.z < b.z; });
        for (const auto& d : drawn) Blit(shot, *d.item, d.pattern, d.x, d.y);
        const auto* gun = Find(items, "ak47");
        // Scene s shows zone s + 1: the flash entry and the rifle pattern share that index.
        const auto* flash = Find(items, std::string(layout::kFlash[s + 1].picture));
        if (flash) Blit(shot, *flash, 0, layout::kFlash[s + 1].X, layout::kFlash[s + 1].Y);
        // The rifle sits 60 pixels right of centre and 5 pixels past the bottom edge, as odd zones
        // are placed in WriteGunShot.
        if (gun) Blit(shot, *gun, static_cast<int>(s) + 1, (800 - gun->patternWidth) / 2 + 60, 600 - gun->patternHeight + 5);
        cairo_surface_mark_dirty(shot);
        cairo_surface_write_to_png(shot, (std::filesystem::path(dir) / ("shot_" + std::string(scene.background) + ".png")).c_str());
        cairo_surface_destroy(shot);
    }
}

// The rifle in its six aiming zones with each zone's flash, over scene 1:
// even zones as after a single shot (lifted), odd ones as in burst fire.
void WriteGunShot(const std::vector<GraphicItem>& items, const std::string& dir) {
    const auto* gun = Find(items, "ak47");
    const auto* bg = Find(items, "Scene1");
    // Without the rifle or Scene1, no gun sheet is written.
    if (!gun || !bg) return;
    // Six strips of 170 pixels each, one per zone.
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 6 * 170);
    for (int zone = 0; zone < 6; ++zone) {
        cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
        Blit(shot, *bg, 0, 0, 0);
        const auto& f = layout::kFlash[zone];
        Blit(shot, *Find(items, std::string(f.picture)), 0, f.X, f.Y);
        Blit(shot, *gun, zone, (800 - gun->patternWidth) / 2 + 60, 600 - gun->patternHeight + (zone % 2 ? 5 : 0));
        cairo_surface_mark_dirty(shot);
        cairo_t* cr = cairo_create(sheet);
        // The offset of -430 shows the bottom 170 rows of each 600-row shot in its strip.
        cairo_set_source_surface(cr, shot, 0, zone * 170.0 - 430);
        cairo_rectangle(cr, 0, zone * 170.0, 800, 170);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(shot);
    }
    cairo_surface_write_to_png(sheet, (std::filesystem::path(dir) / "shot_gun.png").c_str());
    cairo_surface_destroy(sheet);
}

}  // namespace

void AddGameplayArt(std::vector<GraphicItem>& items) {
    const size_t first = items.size();
    art::AddScenes(items);
    art::AddSoldiers(items);
    art::AddMachines(items);
    art::AddWeapon(items);
    art::AddEffects(items);
    // Without the variable, only the art is added and no file is written.
    if (const char* dir = std::getenv("GROSTAN_ART_PREVIEW")) {
        WritePreview(items, first, dir);
        WriteSceneShots(items, dir);
        WriteGunShot(items, dir);
    }
}

}  // namespace grostan::gen
