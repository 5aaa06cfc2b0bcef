/*
 * Reads and writes the image collection format: an 8-byte magic, a 32-bit picture count, then for
 * each picture a length-prefixed name, its size, its pattern grid, its transparent colour, a
 * reserved field and its raw 16-bit pixels. ParseGraphicFile checks each field against limits and
 * fails through the reader, naming the file. SerializeGraphicFile writes the same fields in the
 * same order. The outer frame is left to CheckCollectionFrame and SealCollection.
 */
#include "platform/graphic_file.h"

#include "platform/data_file.h"

namespace grostan {

namespace {
constexpr char kMagic[9] = "GRDXG\x1a\x00\x01";
constexpr uint32_t kMaxSide = 8192;
constexpr uint32_t kMaxName = 255;
}  // namespace

std::vector<GraphicItem> ParseGraphicFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    CheckCollectionFrame(name, bytes, kMagic);
    // The reader sees only what lies between the 8-byte magic and the file's last 12 bytes.
    ByteReader r(name, bytes.data() + 8, bytes.size() - 8 - 12);
    const uint32_t count = r.U32();
    // Rejected before the vector is sized from it.
    if (count > 100000) r.Fail("implausible picture count " + std::to_string(count));
    std::vector<GraphicItem> items(count);
    for (auto& it : items) {
        const uint32_t nameLen = r.U16();
        if (nameLen == 0 || nameLen > kMaxName) r.Fail("bad picture name length");
        it.name = r.Bytes(nameLen);
        const uint32_t w = r.U16(), h = r.U16();
        if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) r.Fail("bad size of picture '" + it.name + "'");
        it.patternWidth = r.I32();
        it.patternHeight = r.I32();
        it.skipWidth = r.I32();
        it.skipHeight = r.I32();
        // A pattern may be as large as the picture but not larger; 0 keeps its meaning of the
        // whole picture's side.
        if (it.patternWidth < 0 || it.patternHeight < 0 || it.skipWidth < 0 || it.skipHeight < 0 ||
            it.patternWidth > static_cast<int>(w) || it.patternHeight > static_cast<int>(h))
            r.Fail("bad pattern grid of picture '" + it.name + "'");
        it.transparentColor = r.U16();
        r.U16();  // reserved
        it.picture.width = static_cast<int>(w);
        it.picture.height = static_cast<int>(h);
        // At most 8192 × 8192 = 67,108,864 pixels, read as one array.
        it.picture.pixels.resize(static_cast<size_t>(w) * h);
        r.Array(it.picture.pixels.data(), it.picture.pixels.size());
    }
    // Every byte before the 12-byte tail must belong to a picture.
    if (r.Remaining() != 0) r.Fail("unexpected bytes after the last picture");
    return items;
}

std::vector<GraphicItem> ReadGraphicFile(const std::string& path) {
    return ParseGraphicFile(path, ReadWholeFile(path));
}

std::vector<uint8_t> SerializeGraphicFile(const std::vector<GraphicItem>& items) {
    ByteWriter w;
    // The length is passed explicitly, so the zero byte inside the magic is written too; building
    // the string from the pointer alone would stop there.
    w.Bytes(std::string(kMagic, 8));
    w.U32(static_cast<uint32_t>(items.size()));
    for (const auto& it : items) {
        w.U16(static_cast<uint16_t>(it.name.size()));
        w.Bytes(it.name);
        w.U16(static_cast<uint16_t>(it.picture.width));
        w.U16(static_cast<uint16_t>(it.picture.height));
        w.I32(it.patternWidth);
        w.I32(it.patternHeight);
        w.I32(it.skipWidth);
        w.I32(it.skipHeight);
        w.U16(it.transparentColor);
        w.U16(0);
        w.Array(it.picture.pixels.data(), it.picture.pixels.size());
    }
    SealCollection(w);
    return std::move(w.Data());
}

void WriteGraphicFile(const std::string& path, const std::vector<GraphicItem>& items) {
    WriteWholeFile(path, SerializeGraphicFile(items));
}

}  // namespace grostan
