// grostan-data sheet FILE OUT.png: every picture of a collection, whole
// strip, with its name underneath, on one PNG for a quick look at the art.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/formats/data_file.h"
#include "cairo_surface.h"

namespace grostan::data {

namespace {

// A thumbnail fits inside 380 by 600, which leaves a gap within each 400-pixel cell.
constexpr double kMaxThumbWidth = 380;
constexpr double kMaxThumbHeight = 600;
// Column pitch: the sheet is columns * 400 + 10 pixels wide.
constexpr int kCellWidth = 400;
constexpr int kMargin = 10;
// Room under the thumbnail for two text lines, with baselines 15 and 28 pixels below it.
constexpr int kLabelHeight = 34;
constexpr int kChecker = 8;
constexpr int kMaxSheetSide = 32000;  // cairo's image surfaces stop at 32767
constexpr double kNameSize = 13;
constexpr double kInfoSize = 10;

// `item` points into the caller's vector, which must outlive the cells.
struct Cell {
    const GraphicItem* item;
    int thumbWidth;
    int thumbHeight;
};

Cell CellOf(const GraphicItem& item) {
    // Pictures are only shrunk, never enlarged: 760x300 gives scale 0.5 and a 380x150 thumbnail;
    // 200x1200 gives 0.5 and 100x600.
    const double scale = std::min({1.0, kMaxThumbWidth / item.picture.width, kMaxThumbHeight / item.picture.height});
    return {&item, std::max(1, static_cast<int>(std::lround(item.picture.width * scale))),
            std::max(1, static_cast<int>(std::lround(item.picture.height * scale)))};
}

// Height of each row of cells laid out `columns` to a row.
std::vector<int> RowHeights(const std::vector<Cell>& cells, int columns) {
    // The row count rounds up: 10 cells at 4 to a row give 3 rows. Each row is as tall as its
    // tallest thumbnail plus label and margin.
    std::vector<int> rows((cells.size() + columns - 1) / columns, 0);
    for (size_t i = 0; i < cells.size(); ++i)
        rows[i / columns] = std::max(rows[i / columns], cells[i].thumbHeight + kLabelHeight + kMargin);
    return rows;
}

// Clipping cuts off the squares at the right and bottom edges; save and restore drop the clip and
// source again.
void FillChecker(cairo_t* cr, double x, double y, int w, int h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.62, 0.62, 0.62);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.78, 0.78, 0.78);
    // Even square rows start at 0 and odd ones at 8, so the light squares alternate.
    for (int cy = 0; cy < h; cy += kChecker)
        for (int cx = (cy / kChecker) % 2 * kChecker; cx < w; cx += 2 * kChecker)
            cairo_rectangle(cr, x + cx, y + cy, kChecker, kChecker);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawCell(cairo_t* cr, const Cell& cell, double x, double y) {
    const GraphicItem& it = *cell.item;
    FillChecker(cr, x, y, cell.thumbWidth, cell.thumbHeight);

    // Key pixels come out transparent, so the checker shows through them.
    const SurfacePtr picture = ToCairoSurface(it.picture, it.transparentColor);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Separate x and y factors map the whole picture exactly onto the thumbnail size.
    cairo_scale(cr, static_cast<double>(cell.thumbWidth) / it.picture.width,
                static_cast<double>(cell.thumbHeight) / it.picture.height);
    cairo_set_source_surface(cr, picture.get(), 0, 0);
    // The GOOD filter smooths pictures that are shrunk.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);

    // Name, then size and pattern grid in small grey type.
    const PatternGrid grid = GridOf(it);
    char info[128];
    // For example "760x300, 4 patterns of 190x300"; a count of 1 drops the plural s.
    std::snprintf(info, sizeof info, "%dx%d, %d pattern%s of %dx%d", it.picture.width, it.picture.height, grid.Count(),
                  grid.Count() == 1 ? "" : "s", grid.width, grid.height);
    cairo_save(cr);
    // The clip is 390 pixels wide, so a long name or info line stops before the next cell.
    cairo_rectangle(cr, x, y, kCellWidth - kMargin, cell.thumbHeight + kLabelHeight);
    cairo_clip(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, kNameSize);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
    cairo_move_to(cr, x, y + cell.thumbHeight + 15);
    // Names are stored as Windows-1251, and cairo's text calls take UTF-8.
    cairo_show_text(cr, Cp1251ToUtf8(it.name).c_str());
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kInfoSize);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    cairo_move_to(cr, x, y + cell.thumbHeight + 28);
    cairo_show_text(cr, info);
    cairo_restore(cr);
}

}  // namespace

int Sheet(const std::vector<std::string>& args, std::ostream& log) {
    if (args.size() != 2) throw UsageError{};
    const std::string& file = args[0];
    const std::string& out = args[1];
    const std::vector<uint8_t> bytes = ReadInputFile(file);
    // An unknown magic is left to ParseGraphicFile, so only a file recognised as sounds is refused
    // here.
    if (DetectKind(bytes) == CollectionKind::kSounds)
        throw DataFileError(file + ": a sound collection has no pictures for a sheet");
    const std::vector<GraphicItem> items = ParseGraphicFile(file, bytes);
    if (items.empty()) throw DataFileError(file + ": the collection holds no pictures");

    std::vector<Cell> cells;
    for (const GraphicItem& it : items) cells.push_back(CellOf(it));

    // Four columns read best; a very long collection gets more so the sheet stays within cairo's limits.
    int columns = std::min<int>(4, static_cast<int>(cells.size()));
    std::vector<int> rows = RowHeights(cells, columns);
    const auto totalHeight = [&rows] {
        int h = kMargin;
        for (const int r : rows) h += r;
        return h;
    };
    // Each added column recomputes the row heights. The width limit stops at 79 columns, because
    // 80 * 400 + 10 = 32010 exceeds 32000.
    while (totalHeight() > kMaxSheetSide && (columns + 1) * kCellWidth + kMargin <= kMaxSheetSide)
        rows = RowHeights(cells, ++columns);
    // Still too tall even at the widest layout that fits.
    if (totalHeight() > kMaxSheetSide) throw DataFileError(file + ": too many pictures for one sheet");

    const int width = columns * kCellWidth + kMargin;
    const int height = totalHeight();
    // RGB24 suffices because the background below covers every pixel.
    const SurfacePtr sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.91);
    cairo_paint(cr);
    int y = kMargin;
    for (size_t i = 0; i < cells.size(); ++i) {
        const int column = static_cast<int>(i % columns);
        DrawCell(cr, cells[i], kMargin + column * kCellWidth, y);
        // y moves down by the row's height when a row is full, or after the last cell.
        if (column == columns - 1 || i + 1 == cells.size()) y += rows[i / columns];
    }
    // The context collects any error from all the drawing, so one check after the loop covers
    // every cell; it is read before the context is destroyed.
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    if (drawn != CAIRO_STATUS_SUCCESS) throw DataFileError(out + ": cannot draw the sheet (" + cairo_status_to_string(drawn) + ")");
    if (cairo_surface_write_to_png(sheet.get(), out.c_str()) != CAIRO_STATUS_SUCCESS)
        throw DataFileError(out + ": cannot write the PNG file");
    Print(log, "%zu pictures on a %dx%d sheet in %s\n", items.size(), width, height, out.c_str());
    return 0;
}

}  // namespace grostan::data
