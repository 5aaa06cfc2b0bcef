// The image collection (Data/Graphic.dxg): parsed, then every picture's
// first and last pattern drawn.
#include "fuzz_support.h"
#include "platform/formats/data_file.h"
#include "platform/formats/graphic_file.h"
#include "platform/dx/image_list.h"

// Parses the input as an image collection, returning early on DataFileError. Each item is moved
// into a picture and drawn on a 64 x 48 surface with its first and last pattern, at places partly
// off the surface. It is also stretched into a rectangle past the edges and queried with Opaque.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace grostan;
    std::vector<GraphicItem> items;
    try {
        items = ParseGraphicFile("fuzz.dxg", std::vector<uint8_t>(data, data + size));
    } catch (const DataFileError&) {
        return 0;
    }
    Surface surface(64, 48);
    for (auto& item : items) {
        const TPictureCollectionItem picture(std::move(item));
        picture.DrawPattern(surface, -3, 5, 0);
        picture.DrawPattern(surface, 40, 30, picture.PatternCount() - 1);
        picture.StretchPattern(surface, {-10, -10, 70, 20}, 0);
        picture.Opaque(0, 1, 1);
    }
    return 0;
}
