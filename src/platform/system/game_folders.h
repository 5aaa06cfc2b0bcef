#pragma once
// Where the game's files are. The game reads its pictures, sounds and music
// from the data folder, which an installation may keep read-only, and keeps
// everything it writes in the user folder, which main makes the working
// folder: every other file name of the game is relative to it. Started from a
// folder that holds the data (the portable build), both are that folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace grostan {

// The file every data folder holds; its presence marks a data folder.
inline constexpr std::string_view kDataMarkFile = "Data/Graphic.dxg";
inline constexpr std::string_view kUserFolderName = "grostan";
// Under %APPDATA%, named as Windows programs name theirs.
inline constexpr std::string_view kAppDataFolderName = "Grostan";

// What the choice of folders depends on, gathered by main.
struct FolderInputs {
    std::string dataDirOption;            // --data-dir, empty when not given
    std::string userDirOption;            // --user-dir, empty when not given
    std::filesystem::path workingFolder;  // absolute
    std::filesystem::path programFolder;  // the folder of the executable, absolute
    std::string xdgDataHome;              // $XDG_DATA_HOME, empty when unset
    std::string home;                     // $HOME, empty when unset
    std::string appData;                  // %APPDATA% on Windows, empty elsewhere
};

// Fills the system's part of the inputs: $XDG_DATA_HOME and $HOME, or %APPDATA%.
void ReadUserFolderEnvironment(FolderInputs& in);

struct GameFolders {
    std::filesystem::path data;  // absolute
    std::filesystem::path user;  // absolute
    bool portable = false;       // the data folder, found beside the program or here, keeps the user's files
};

// The data folder: the option; else the working folder or the program's own
// folder when it holds the data; else the installed "../share/grostan" beside
// the program ("share" on Windows). Such a folder found here or beside the
// program is portable when it holds PortableMarkFile(). The user folder: the
// option; the data folder when portable;
// else %APPDATA%\Grostan on Windows; else $XDG_DATA_HOME/grostan (an absolute
// one), else ~/.local/share/grostan.
// Fails with a one-line reason only when no user folder can be named.
struct FolderChoice {
    std::optional<GameFolders> folders;
    std::string error;
};
FolderChoice ChooseFolders(const FolderInputs& in);

// The file whose presence makes a folder that holds the data portable: the
// data's own mark file, or on Windows "portable.txt", which the player adds.
std::string_view PortableMarkFile();

// Empty when the data folder holds the game's data; otherwise one line naming
// the folder looked in and the option that points elsewhere.
std::string MissingDataMessage(const std::filesystem::path& dataFolder);

// The folder data files are read from for the rest of the run; empty (the
// default, kept by the tests) means the working folder.
void SetDataFolder(std::filesystem::path folder);

// A file of the game's data ("Data/Music.dxw", "Music/1.xm"). Both names
// below are UTF-8 text, opened through Utf8Path (platform/text): the folder
// may hold any letters.
std::string DataFile(std::string_view relative);

// An optional file the game reads but never writes ("wdata/config.ini", a
// link file): the user's own copy wins, else the one shipped in the data
// folder, else the name as given (which then does not exist).
std::string OptionalFile(std::string_view relative);

}  // namespace grostan
