#pragma once
// "Data/Graphic.dxg": the image collection file. Reader and writer live
// together here; the layout is described in docs/graphic-dxg.md.

#include <string>
#include <vector>

#include "platform/surface.h"

namespace grostan {

struct GraphicItem {
    std::string name;            // Windows-1251 bytes
    PixelBlock picture;          // RGB565
    int patternWidth = 0;        // 0: the whole picture's width
    int patternHeight = 0;       // 0: the whole picture's height
    int skipWidth = 0;
    int skipHeight = 0;
    uint16_t transparentColor = 0;  // RGB565 value never drawn
};

std::vector<GraphicItem> ReadGraphicFile(const std::string& path);
std::vector<GraphicItem> ParseGraphicFile(const std::string& name, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> SerializeGraphicFile(const std::vector<GraphicItem>& items);
void WriteGraphicFile(const std::string& path, const std::vector<GraphicItem>& items);

}  // namespace grostan
