// Choosing the data and user folders, and naming files in them.

#include "platform/system/game_folders.h"

#ifndef GROSTAN_DATA_FROM_PROGRAM
#define GROSTAN_DATA_FROM_PROGRAM "../share/grostan"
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

// Relative options are taken from the working folder, as a shell user means them.
fs::path Absolute(const fs::path& base, const std::string& option) {
    const fs::path path = (base / option).lexically_normal();
    return path.has_filename() || !path.has_relative_path() ? path : path.parent_path();  // "dir/" names "dir"
}

// The system hands out UTF-8; a wide Windows path must hear it as such.
fs::path FromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::optional<fs::path> DefaultUserFolder(const FolderInputs& in) {
    if (FromUtf8(in.appData).is_absolute()) return FromUtf8(in.appData) / kAppDataFolderName;
    // Relative values are ignored, as the XDG base directory rules ask.
    if (fs::path(in.xdgDataHome).is_absolute()) return fs::path(in.xdgDataHome) / kUserFolderName;
    if (fs::path(in.home).is_absolute()) return fs::path(in.home) / ".local/share" / kUserFolderName;
    return std::nullopt;
}

}  // namespace

FolderChoice ChooseFolders(const FolderInputs& in) {
    GameFolders folders;
    if (!in.dataDirOption.empty()) {
        folders.data = Absolute(in.workingFolder, in.dataDirOption);
    } else if (HoldsData(in.workingFolder)) {
        folders.data = in.workingFolder;
        folders.portable = true;
    } else if (HoldsData(in.programFolder)) {
        folders.data = in.programFolder;
        folders.portable = true;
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

std::string MissingDataMessage(const fs::path& dataFolder) {
    if (HoldsData(dataFolder)) return {};
    return "no game data in " + dataFolder.string() + " (" + std::string(kDataMarkFile) +
           " is missing); start with --data-dir DIR to name the folder that holds Data/ and Music/";
}

void SetDataFolder(fs::path folder) { DataFolder() = std::move(folder); }

std::string DataFile(std::string_view relative) {
    if (DataFolder().empty()) return std::string(relative);
    return (DataFolder() / relative).string();
}

std::string OptionalFile(std::string_view relative) {
    std::error_code ec;
    if (DataFolder().empty() || fs::exists(relative, ec)) return std::string(relative);
    const fs::path shipped = DataFolder() / relative;
    return fs::exists(shipped, ec) ? shipped.string() : std::string(relative);
}

}  // namespace grostan
