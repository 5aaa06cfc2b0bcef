/*
 * Reads and writes the picture collection through the shared collection layout. ViewGraphicFile
 * checks every entry and returns views whose names and pixels point into the given bytes.
 * MapGraphicFile keeps the mapping alive alongside those views, and the Read and Parse variants
 * copy each view into an owned GraphicItem. Serializing writes seven fields in the order the
 * reader takes them, then each picture's RGB565 pixels.
 */
#include "platform/formats/graphic_file.h"

#include "platform/text/text.h"

#include "platform/formats/data_file.h"

namespace grostan {

namespace {
constexpr char kMagic[9] = "GRDXG\x1a\x00\x02";
constexpr uint32_t kMaxSide = 8192;

// Copies width*height pixels, the count Data already checked for this picture.
GraphicItem Copy(const GraphicView& v) {
    GraphicItem it;
    it.name = std::string(v.name);
    it.picture.width = v.picture.width;
    it.picture.height = v.picture.height;
    it.picture.pixels.assign(v.picture.pixels,
                             v.picture.pixels + static_cast<size_t>(v.picture.width) * v.picture.height);
    it.patternWidth = v.patternWidth;
    it.patternHeight = v.patternHeight;
    it.skipWidth = v.skipWidth;
    it.skipHeight = v.skipHeight;
    it.transparentColor = v.transparentColor;
    return it;
}

std::vector<GraphicItem> Copies(const std::vector<GraphicView>& views) {
    std::vector<GraphicItem> items;
    items.reserve(views.size());
    for (const auto& v : views) items.push_back(Copy(v));
    return items;
}
}  // namespace

std::vector<GraphicView> ViewGraphicFile(const std::string& name, std::span<const uint8_t> bytes) {
    return ReadCollection<GraphicView>(name, bytes, kMagic, "picture", [](GraphicView& v, CollectionIndex::Entry& e,
                                                                          CollectionIndex& index) {
        ByteReader& r = e.fields;
        v.name = e.name;
        v.transparentColor = r.U16();
        // Width and height come after the transparent colour, matching the writer's field order.
        const uint32_t w = r.U16(), h = r.U16();
        v.patternWidth = r.I32();
        v.patternHeight = r.I32();
        v.skipWidth = r.I32();
        v.skipHeight = r.I32();
        const std::string shown = Cp1251ToUtf8(std::string(v.name));  // messages are UTF-8
        // Sides run from 1 to 8192, so 2*w*h fits easily and the int casts below cannot overflow.
        if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) r.Fail("bad size of picture '" + shown + "'");
        // A pattern cell may be no larger than the picture; the skips need only be non-negative.
        if (v.patternWidth < 0 || v.patternHeight < 0 || v.skipWidth < 0 || v.skipHeight < 0 ||
            v.patternWidth > static_cast<int>(w) || v.patternHeight > static_cast<int>(h))
            r.Fail("bad pattern grid of picture '" + shown + "'");
        // Two bytes per pixel: a 100x50 picture asks for 10000 bytes.
        const uint8_t* pixels = index.Data(e.dataOffset, uint64_t{2} * w * h, shown);
        // The 16-bit pointer relies on the alignment CollectionIndex enforces on the base and on
        // each data offset.
        v.picture = {static_cast<int>(w), static_cast<int>(h), reinterpret_cast<const uint16_t*>(pixels)};
    });
}

MappedGraphics MapGraphicFile(const std::string& path) {
    MappedGraphics g;
    g.file = MapDataFile(path, kMaxCollectionFileSize);
    // The views point into g.file's bytes, so they are returned together with the mapping that
    // backs them.
    g.pictures = ViewGraphicFile(path, g.file->Bytes());
    return g;
}

std::vector<GraphicItem> ParseGraphicFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    return Copies(ViewGraphicFile(name, bytes));
}

// The copies are made while the temporary mapping still lives; the mapping is released when this
// returns.
std::vector<GraphicItem> ReadGraphicFile(const std::string& path) { return Copies(MapGraphicFile(path).pictures); }

std::vector<uint8_t> SerializeGraphicFile(const std::vector<GraphicItem>& items) {
    CollectionWriter w(kMagic, items.size());
    for (const auto& it : items)
        w.Add(it.name, it.picture.pixels.data(), it.picture.pixels.size() * 2, [&it](ByteWriter& f) {
            f.U16(it.transparentColor);
            f.U16(static_cast<uint16_t>(it.picture.width));
            f.U16(static_cast<uint16_t>(it.picture.height));
            f.I32(it.patternWidth);
            f.I32(it.patternHeight);
            f.I32(it.skipWidth);
            f.I32(it.skipHeight);
        });
    return w.Finish();
}

void WriteGraphicFile(const std::string& path, const std::vector<GraphicItem>& items) {
    WriteWholeFile(path, SerializeGraphicFile(items));
}

}  // namespace grostan
