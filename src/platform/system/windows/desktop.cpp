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
