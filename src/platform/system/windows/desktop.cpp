#include "platform/system/desktop.h"

#include "platform/system/windows/wide.h"

#include <shellapi.h>

#include <cstdlib>

namespace grostan {

std::filesystem::path ProgramFolder() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return {};
        if (n < name.size()) {
            name.resize(n);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);  // a long \\?\ path
    }
}

std::string EnvironmentVariable(const char* name) {
    const std::wstring wide = windows::Widen(name);
    const DWORD n = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
    if (n == 0) return {};
    std::wstring value(n, L'\0');
    const DWORD written = GetEnvironmentVariableW(wide.c_str(), value.data(), n);
    value.resize(written < n ? written : 0);
    return windows::Narrow(value);
}

std::vector<std::string> ProgramArguments(int, char**) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return {};
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) args.push_back(windows::Narrow(wide[i]));
    LocalFree(wide);
    return args;
}

namespace {

// A console takes UTF-16 whatever its code page; anything else takes the bytes.
bool WriteToConsole(HANDLE handle, const std::string& utf8) {
    DWORD mode = 0;
    if (!handle || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return false;
    const std::wstring wide = windows::Widen(utf8);
    DWORD written = 0;
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
}

}  // namespace

void WriteToTerminal(std::FILE* stream, const std::string& utf8) {
    const bool standard = stream == stdout || stream == stderr;
    if (!standard) {
        std::fputs(utf8.c_str(), stream);
        std::fflush(stream);
        return;
    }
    const HANDLE handle = GetStdHandle(stream == stdout ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (WriteToConsole(handle, utf8)) return;
    if (handle && handle != INVALID_HANDLE_VALUE) {  // a file or a pipe
        std::fputs(utf8.c_str(), stream);
        std::fflush(stream);
        return;
    }
    // A window program started from a console has no standard handles: write
    // to the console it was started from, if any.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;  // denied: attached already
    const windows::Handle console(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, 0, nullptr));
    WriteToConsole(console.Get(), utf8);
}

void SetEnvironmentDefault(const char* name, const char* value) {
    // The C library's copy is what getenv (and SDL) read.
    if (!std::getenv(name)) _putenv_s(name, value);
}

void OpenWithDesktop(const std::string& target) {
    // ShellExecute hands the name to its registered handler (the browser for
    // an address, the .url handler for a link file); no command line is built.
    const std::wstring wide = windows::Widen(target);
    ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Only a browser page has a host it was loaded from.
std::string PageHost() { return {}; }

}  // namespace grostan
