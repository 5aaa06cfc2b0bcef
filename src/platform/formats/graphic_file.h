#pragma once
// "Data/Graphic.dxg": the image collection file. Reader and writer live
// together here; the layout is described in docs/graphic-dxg.md.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pixels/surface.h"

namespace grostan {

class MappedFile;

// A picture with pixels of its own (the generator, the tools, tests).
struct GraphicItem {
    std::string name;            // Windows-1251 bytes
    PixelBlock picture;          // RGB565
    int patternWidth = 0;        // 0: the whole picture's width
    int patternHeight = 0;       // 0: the whole picture's height
    int skipWidth = 0;
    int skipHeight = 0;
    uint16_t transparentColor = 0;  // RGB565 value never drawn
};

// A picture read in place: name and pixels point into the collection's bytes.
struct GraphicView {
    std::string_view name;
    PixelView picture;
    int patternWidth = 0;
    int patternHeight = 0;
    int skipWidth = 0;
    int skipHeight = 0;
    uint16_t transparentColor = 0;
};

// The collection file mapped into memory and its pictures, read in place.
struct MappedGraphics {
    std::shared_ptr<const MappedFile> file;
    std::vector<GraphicView> pictures;  // valid while `file` lives
};

MappedGraphics MapGraphicFile(const std::string& path);
// Checks the whole file (header, index, checksum) without copying anything;
// the views point into `bytes`, which must be 16-byte aligned.
std::vector<GraphicView> ViewGraphicFile(const std::string& name, std::span<const uint8_t> bytes);

// Copies for callers that keep or change the pictures.
std::vector<GraphicItem> ReadGraphicFile(const std::string& path);
std::vector<GraphicItem> ParseGraphicFile(const std::string& name, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> SerializeGraphicFile(const std::vector<GraphicItem>& items);
void WriteGraphicFile(const std::string& path, const std::vector<GraphicItem>& items);

}  // namespace grostan
