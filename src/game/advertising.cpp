// Advertising. The library binding and the advertisement screen land later;
// until then advertising is off, as it is when "game1.ini" is missing.

#include "game/main_form.h"

namespace grostan {

void TMainForm::ReadAdSettings() { AdsEnabled = false; }
void TMainForm::BindAdvertising() {}
void TMainForm::SplashAdvertisingStep() {}
bool TMainForm::StartAdvertConfigured() const { return false; }
bool TMainForm::LevelAdvertConfigured() const { return false; }
bool TMainForm::ExitAdvertConfigured() const { return false; }
void TMainForm::LevelEndWithAdvertising() {}
void TMainForm::ShowAdvert(TAdKind) {}
void TMainForm::LeaveAdvert() { HostWindow.SetArrowCursor(false); }
// The advertisement screen lands later; until then there is nothing to end early.
void TMainForm::EndAdvertEarly() {}
void TMainForm::AdvertFrame() {}
void TMainForm::WaitGraphicsTimerTimer() {}
void TMainForm::ReklamaTimerTimer() {}
void TMainForm::TimerShowReklamaTimer() {}

}  // namespace grostan
