#include "platform/system/desktop.h"
#include "platform/system/game_folders.h"

namespace grostan {

// The roaming application data folder, where Windows programs keep a user's
// settings; HOME and XDG_DATA_HOME (set by some shells) are not looked at.
void ReadUserFolderEnvironment(FolderInputs& in) { in.appData = EnvironmentVariable("APPDATA"); }

}  // namespace grostan
