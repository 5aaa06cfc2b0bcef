// The exit promo description (wdata/config.ini): read, then hovered and
// drawn with its countdown. The inputs may name wdata/a.bmp and wdata/t.url.
#include <sstream>

#include "fuzz_support.h"
#include "platform/forms/canvas.h"
#include "promo/Share.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace grostan;
    TMainForm& form = fuzz::SharedForm();
    TShareScreen screen;
    std::istringstream in(fuzz::Text(data, size));
    screen.ReadPromoFrom(in);
    if (!screen.FEnabled) return 0;
    HeadlessHost& host = fuzz::SharedHost();
    host.texts.clear();
    for (const int at : {0, 400, 799}) {
        host.pointerX = host.pointerY = at;
        screen.UpdateHover(form);
        TCanvas canvas(form.DXDraw.GetSurface(), host);
        canvas.Font.Size = screen.FFontSize;
        screen.DrawScreen(canvas);
    }
    return 0;
}
