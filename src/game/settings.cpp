// The settings and high-score file "Config.cfg". Its encoded reader and
// writer land with the text codec; until then nothing is read or written,
// so the defaults stay and no stored file is touched.

#include "game/main_form.h"

namespace grostan {

void TMainForm::ReadConfig() {}
void TMainForm::WriteConfig() {}

}  // namespace grostan
