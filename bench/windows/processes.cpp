// The benchmark's child processes and memory figures on Windows.

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "../processes.h"
#include "platform/system/windows/wide.h"

namespace grostan::bench {

namespace {

// One argument as the C runtime splits a command line: quoted, with the
// backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& arg) {
    std::wstring out = L"\"";
    size_t slashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        out += c;
    }
    out.append(slashes * 2, L'\\');
    return out + L"\"";
}

}  // namespace

double MonotonicMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

ChildRun RunChild(const std::string& program, const std::vector<std::string>& args) {
    ChildRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
    const windows::Handle reader(readEnd);
    windows::Handle writer(writeEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);  // only the child's end is inherited

    const std::wstring path = windows::Widen(program);
    std::wstring line = Quoted(path);
    for (const auto& a : args) line += L" " + Quoted(windows::Widen(a));
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = writeEnd;
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child{};
    run.startMs = MonotonicMs();
    if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child))
        return run;
    const windows::Handle process(child.hProcess), thread(child.hThread);
    writer = windows::Handle();  // closed here, so the read ends when the child's copy closes
    char buf[256];
    DWORD n = 0;
    while (ReadFile(readEnd, buf, sizeof buf, &n, nullptr) && n > 0) run.out.append(buf, n);
    WaitForSingleObject(process.Get(), INFINITE);
    run.elapsedMs = MonotonicMs() - run.startMs;
    DWORD status = 1;
    run.ok = GetExitCodeProcess(process.Get(), &status) && status == 0;
    return run;
}

double StatusMb(const char* key) {
    if (std::strcmp(key, "RssFile:") == 0) return 0;
    if (std::strcmp(key, "RssAnon:") != 0) return -1;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
    // The commit charge: the same figure as PrivateUsage on Windows, and the
    // one of the two Wine fills in.
    return static_cast<double>(counters.PagefileUsage) / (1024.0 * 1024.0);
}

std::string OwnProgram() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) return windows::Narrow(std::wstring_view(path.data(), n));
        path.resize(path.size() * 2);
    }
}

std::string GameProgram(const std::filesystem::path& folder) {
    return windows::Narrow((folder / "grostan.exe").native());
}

void SetEnvironment(const char* name, const char* value) {
    _putenv_s(name, value);
}

}  // namespace grostan::bench
