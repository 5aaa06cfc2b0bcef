#include "platform/system/files.h"

#include "platform/system/windows/wide.h"

namespace grostan {

namespace {

// An antivirus, the search indexer or a sync client opens a file for a moment
// just after it changed, and Windows refuses to replace a file held open so.
// They let go within a moment: the replace is tried again for about a second.
constexpr int kReplaceTries = 20;
constexpr DWORD kReplacePauseMs = 50;

bool HeldByAnother(const std::filesystem::path& file, DWORD error) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
    // Denied is also the answer for a folder in the way, which no wait mends.
    const DWORD attributes = GetFileAttributesW(file.c_str());
    return error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Write-through: the rename is on the disk when the call returns.
DWORD Replace(const std::filesystem::path& temp, const std::filesystem::path& file) {
    for (int tries = 1;; ++tries) {
        if (MoveFileExW(temp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return ERROR_SUCCESS;
        const DWORD error = GetLastError();
        if (!HeldByAnother(file, error) || tries == kReplaceTries) return error;
        Sleep(kReplacePauseMs);
    }
}

}  // namespace

std::string ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path temp = file.native() + L".tmp";
    const auto fail = [&](const char* what, const std::filesystem::path& name, DWORD error) {
        DeleteFileW(temp.c_str());
        return std::string(what) + " " + windows::Narrow(name.native()) + " (" + windows::ErrorText(error) + ")";
    };
    {
        const windows::Handle out(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out.Valid()) return fail("cannot create", temp, GetLastError());
        if (!windows::WriteAll(out.Get(), bytes.data(), bytes.size()) || !FlushFileBuffers(out.Get()))
            return fail("cannot write", temp, GetLastError());
    }
    if (const DWORD error = Replace(temp, file); error != ERROR_SUCCESS) return fail("cannot replace", file, error);
    return {};
}

}  // namespace grostan
