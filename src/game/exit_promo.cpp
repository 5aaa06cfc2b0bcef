// The form's side of the exit promo screen.

#include "game/main_form.h"
#include "platform/forms/canvas.h"

namespace grostan {

void TMainForm::EnterExitPromo() {
    if (FShareScreen->FEnabled) {
        sharetimer.SetEnabled(true);
        HostWindow.SetArrowCursor(true);
    } else {
        FShareScreen->FCountdown = 0;
        Close();
    }
}

// No sprite pass and no fill: the background covers the whole surface.
void TMainForm::ExitPromoFrame() {
    if (Shell.Closing) return;
    TCanvas canvas(DXDraw.GetSurface(), HostWindow);
    canvas.Font.Color = FShareScreen->FTextColor;
    canvas.Font.Name = "Verdana";
    canvas.Font.Size = FShareScreen->FFontSize;
    FShareScreen->UpdateHover(*this);
    FShareScreen->DrawScreen(canvas);
}

void TMainForm::sharetimerTimer() {
    if (FShareScreen->FCountdown > 0) --FShareScreen->FCountdown;
}

}  // namespace grostan
