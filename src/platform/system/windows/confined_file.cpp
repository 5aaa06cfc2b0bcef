#include "platform/system/confined_file.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/system/system_rules.h"
#include "platform/system/windows/wide.h"

namespace grostan {

namespace {

// Both separators count on Windows.
std::vector<std::string> Parts(const std::string& name) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : name) {
        if (c == '/' || c == '\\') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// CON, NUL, COM1... name devices in every folder, with any extension.
bool IsDeviceName(const std::string& part) {
    std::string stem = Upper(part.substr(0, part.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    if (std::find_if(std::begin(kDevices), std::end(kDevices), [&](const char* d) { return stem == d; }) !=
        std::end(kDevices))
        return true;
    // COM1..COM9 and LPT1..LPT9, and the superscript digits Windows also takes.
    if (stem.size() >= 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0)) {
        const std::string digit = stem.substr(3);
        return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "\xC2\xB9" ||
               digit == "\xC2\xB2" || digit == "\xC2\xB3";
    }
    return false;
}

// A part Windows would read as something else, or refuse: a drive or an
// alternate stream (':'), wildcards, controls, and a trailing dot or space
// that Windows strips (so "a." would name "a").
bool IsPlainPart(const std::string& part) {
    if (part.empty() || part == "." || part == "..") return false;
    if (part.back() == '.' || part.back() == ' ') return false;
    for (const char ch : part) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 32 || std::string_view("<>:\"|?*").find(ch) != std::string_view::npos) return false;
    }
    return !IsDeviceName(part);
}

// A folder on the way, held open without FILE_SHARE_DELETE so nobody can
// rename it or swap it for a link while we write; a reparse point (a
// symbolic link or a junction) is refused, never followed.
windows::Handle OpenPlainFolder(const std::wstring& path) {
    windows::Handle folder(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!folder.Valid() || !GetFileInformationByHandle(folder.Get(), &info)) return {};
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return {};
    return folder;
}

}  // namespace

bool IsConfinedName(const std::string& name) {
    // A leading separator, "C:", "\\?\" and "\\server" all fail here: their
    // first part is empty or holds ':' or '?'.
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    const std::vector<std::string> parts = Parts(name);
    return std::all_of(parts.begin(), parts.end(), IsPlainPart);
}

bool WriteConfinedFile(const std::string& name, const void* data, size_t size) {
    if (!IsConfinedName(name)) return false;
    const std::vector<std::string> parts = Parts(name);
    std::wstring path = L".";
    std::vector<windows::Handle> held;
    held.push_back(OpenPlainFolder(path));
    for (size_t i = 0; i + 1 < parts.size() && held.back().Valid(); ++i) {
        path += L"\\" + windows::Widen(parts[i]);
        held.push_back(OpenPlainFolder(path));
    }
    if (!held.back().Valid()) return false;

    const std::wstring target = path + L"\\" + windows::Widen(parts.back());
    const std::wstring temp = path + L"\\" + windows::Widen(TemporaryName(parts.back(), GetCurrentProcessId()));
    bool written = false;
    {
        const windows::Handle out(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out.Valid()) return false;
        written = windows::WriteAll(out.Get(), data, size) && FlushFileBuffers(out.Get());
    }
    // The rename replaces a link at the target instead of following it; a
    // folder there makes it fail.
    if (written && MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileW(temp.c_str());
    return false;
}

}  // namespace grostan
