/*
 * Converts between the UTF-8 strings the game uses and the UTF-16 that Windows wide calls take,
 * turns system error codes into short English text, and writes whole buffers to file handles. Each
 * converter makes two system calls: the first, given no buffer, returns the length, and the second
 * fills a string of exactly that length.
 */
#include "platform/system/windows/wide.h"

#include <algorithm>

#include "platform/system/system_rules.h"

namespace grostan::windows {

std::wstring Widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    // The length is counted in UTF-16 units, not bytes: the two-byte "é" gives n of 1.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string ErrorText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT),
                                   reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string words = n ? Narrow({text, n}) : "error";
    if (text) LocalFree(text);
    // Trailing line breaks, dots and spaces are trimmed and the first letter is lowered, so
    // "Access is denied." followed by a line break becomes "access is denied (5)" for error 5.
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.' ||
                              words.back() == ' '))
        words.pop_back();
    if (!words.empty()) words[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(words[0])));
    return words + " (" + std::to_string(error) + ")";
}

bool WriteAll(HANDLE file, const void* data, size_t size) {
    return grostan::WriteAll(data, size, [file](const char* bytes, size_t count) -> long long {
        DWORD written = 0;
        // WriteFile takes a DWORD count, so each call writes at most 1 GiB; a failed call reports
        // -1.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count, 1u << 30));
        return WriteFile(file, bytes, chunk, &written, nullptr) ? written : -1;
    });
}

}  // namespace grostan::windows
