// Choosing the data and user folders, and naming files in them.

#include "platform/system/game_folders.h"

#include "platform/text/text.h"

#ifndef GROSTAN_DATA_FROM_PROGRAM
#define GROSTAN_DATA_FROM_PROGRAM "../share/grostan"
#endif
// The file that makes a folder holding the data portable. Where the installed
// data lies beside the program (Windows: "share"), a folder that merely holds
// the data may be the installation's own, started from there by a shortcut
// or a console; only a file the player puts there on purpose makes it keep
// the player's files. Elsewhere the data itself is the mark.
#ifndef GROSTAN_PORTABLE_MARK
#define GROSTAN_PORTABLE_MARK "Data/Graphic.dxg"
#endif

namespace grostan {

namespace fs = std::filesystem;

namespace {

fs::path& DataFolder() {
    static fs::path folder;
    return folder;
}

bool HoldsData(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / kDataMarkFile, ec);
}

bool KeepsUserFiles(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / PortableMarkFile(), ec);
}

// Relative options are taken from the working folder, as a shell user means them.
fs::path Absolute(const fs::path& base, const std::string& option) {
    const fs::path path = (base / Utf8Path(option)).lexically_normal();
    return path.has_filename() || !path.has_relative_path() ? path : path.parent_path();  // "dir/" names "dir"
}

std::optional<fs::path> DefaultUserFolder(const FolderInputs& in) {
    // The system hands out UTF-8.
    if (Utf8Path(in.appData).is_absolute()) return Utf8Path(in.appData) / kAppDataFolderName;
    // Relative values are ignored, as the XDG base directory rules ask.
    if (Utf8Path(in.xdgDataHome).is_absolute()) return Utf8Path(in.xdgDataHome) / kUserFolderName;
    if (Utf8Path(in.home).is_absolute()) return Utf8Path(in.home) / ".local/share" / kUserFolderName;
    return std::nullopt;
}

}  // namespace

FolderChoice ChooseFolders(const FolderInputs& in) {
    GameFolders folders;
    if (!in.dataDirOption.empty()) {
        folders.data = Absolute(in.workingFolder, in.dataDirOption);
    } else if (HoldsData(in.workingFolder)) {
        folders.data = in.workingFolder;
        folders.portable = KeepsUserFiles(in.workingFolder);
    } else if (HoldsData(in.programFolder)) {
        folders.data = in.programFolder;
        folders.portable = KeepsUserFiles(in.programFolder);
    } else {
        folders.data = (in.programFolder / GROSTAN_DATA_FROM_PROGRAM).lexically_normal();
    }

    if (!in.userDirOption.empty()) {
        folders.user = Absolute(in.workingFolder, in.userDirOption);
    } else if (folders.portable) {
        folders.user = folders.data;
    } else if (const auto user = DefaultUserFolder(in)) {
        folders.user = *user;
    } else {
        return {std::nullopt, "neither XDG_DATA_HOME nor HOME names a folder; start with --user-dir DIR"};
    }
    return {folders, {}};
}

std::string_view PortableMarkFile() { return GROSTAN_PORTABLE_MARK; }

std::string MissingDataMessage(const fs::path& dataFolder) {
    if (HoldsData(dataFolder)) return {};
    return "no game data in " + PathUtf8(dataFolder) + " (" + std::string(kDataMarkFile) +
           " is missing); start with --data-dir DIR to name the folder that holds Data/ and Music/";
}

void SetDataFolder(fs::path folder) { DataFolder() = std::move(folder); }

std::string DataFile(std::string_view relative) {
    if (DataFolder().empty()) return std::string(relative);
    return PathUtf8(DataFolder() / Utf8Path(relative));
}

std::string OptionalFile(std::string_view relative) {
    std::error_code ec;
    if (DataFolder().empty() || fs::exists(Utf8Path(relative), ec)) return std::string(relative);
    const fs::path shipped = DataFolder() / Utf8Path(relative);
    return fs::exists(shipped, ec) ? PathUtf8(shipped) : std::string(relative);
}

}  // namespace grostan
