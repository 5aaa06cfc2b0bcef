/*
 * Converts between Windows-1251 and UTF-8 through UTF-16 with the Windows API, asking each call
 * for the size before filling the buffer. It returns false on bytes that are invalid in the
 * source, or on a character with no exact Windows-1251 form; empty input gives empty output and
 * true.
 */
#include <windows.h>

#include <cstring>

#include "convert.h"

namespace grostan::data {

namespace {

// Any name other than exactly "UTF-8" means code page 1251.
UINT CodePage(const char* name) { return std::strcmp(name, "UTF-8") == 0 ? CP_UTF8 : 1251; }

}  // namespace

// Through UTF-16, refusing what has no exact form: no best-fit letters, no
// default character.
bool Convert(const char* to, const char* from, const std::string& in, std::string& out) {
    out.clear();
    if (in.empty()) return true;
    const UINT source = CodePage(from), target = CodePage(to);
    const int n = static_cast<int>(in.size());
    const int wide = MultiByteToWideChar(source, MB_ERR_INVALID_CHARS, in.data(), n, nullptr, 0);
    if (wide == 0) return false;
    std::wstring text(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(source, MB_ERR_INVALID_CHARS, in.data(), n, text.data(), wide);
    BOOL lossy = FALSE;
    const DWORD flags = target == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    // For CP_UTF8, the used-default-character pointer must be null or the call fails, so the lossy
    // check is made only toward 1251.
    BOOL* lossyFlag = target == CP_UTF8 ? nullptr : &lossy;
    const int bytes = WideCharToMultiByte(target, flags, text.data(), wide, nullptr, 0, nullptr, lossyFlag);
    if (bytes == 0 || lossy) return false;
    out.assign(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(target, flags, text.data(), wide, out.data(), bytes, nullptr, lossyFlag);
    return !lossy;
}

}  // namespace grostan::data
