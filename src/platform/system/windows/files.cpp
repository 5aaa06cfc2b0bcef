#include "platform/system/files.h"

#include "platform/system/windows/wide.h"

namespace grostan {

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
    // Write-through: the rename is on the disk when the call returns.
    if (!MoveFileExW(temp.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail("cannot replace", file, GetLastError());
    return {};
}

}  // namespace grostan
