// The advertising settings (game1.ini): read, then a picture fitted into
// the area and drawn with its frame as the advertisement screen does.
#include <sstream>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace grostan;
    TMainForm& form = fuzz::SharedForm();
    std::istringstream in(fuzz::Text(data, size));
    form.ReadAdSettingsFrom(in);
    if (!form.Ads.AdsEnabled) return 0;
    TPicture picture;
    picture.Assign(PixelBlock{40, 30, std::vector<uint16_t>(40 * 30, 0x1234)});
    form.FitAdPicture(picture);
    form.FAdBackground = picture.StretchedTo(8, 6);
    form.DrawAdvertPicture(form.DXDraw.GetSurface());
    return 0;
}
