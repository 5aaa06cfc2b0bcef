// The form's side of the exit promo screen.

#include "game/main_form.h"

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

// The promo screen's drawing lands with its description reader.
void TMainForm::ExitPromoFrame() {}

void TMainForm::sharetimerTimer() {
    if (FShareScreen->FCountdown > 0) --FShareScreen->FCountdown;
}

}  // namespace grostan
