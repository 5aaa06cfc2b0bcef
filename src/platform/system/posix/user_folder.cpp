/*
 * Fills the user folder inputs from XDG_DATA_HOME and HOME; an unset variable gives an empty
 * string.
 */
#include "platform/system/desktop.h"
#include "platform/system/game_folders.h"

namespace grostan {

void ReadUserFolderEnvironment(FolderInputs& in) {
    in.xdgDataHome = EnvironmentVariable("XDG_DATA_HOME");
    in.home = EnvironmentVariable("HOME");
}

}  // namespace grostan
