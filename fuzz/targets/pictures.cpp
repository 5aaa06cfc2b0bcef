// Picture files (bitmap and JPEG, as the promo screen and the advertisement
// load them): decoded, stretched and drawn.
#include "fuzz_support.h"
#include "platform/formats/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace grostan;
    TPicture picture;
    try {
        picture.Assign(DecodePicture("fuzz", std::vector<uint8_t>(data, data + size)));
    } catch (const PictureError&) {
        return 0;
    }
    Surface surface(64, 48);
    picture.Draw(surface, -2, -2);
    surface.CopyBlock(picture.StretchedTo(33, 17), 40, 40);
    return 0;
}
