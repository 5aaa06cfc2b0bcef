#include "platform/text/text.h"

#include <iconv.h>

#include <algorithm>

namespace grostan {

unsigned char LowerCp1251(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDF) return static_cast<unsigned char>(c + 32);  // А..Я
    if (c == 0xA8) return 0xB8;                                            // Ё
    return c;
}

bool SameTextCp1251(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerCp1251(static_cast<unsigned char>(a[i])) != LowerCp1251(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

namespace {

std::string Convert(const char* to, const char* from, const std::string& in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string out(in.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
        // Skip what cannot be converted rather than losing the whole text.
        ++src;
        --srcLeft;
    }
    iconv_close(cd);
    out.resize(out.size() - dstLeft);
    return out;
}

}  // namespace

std::string Cp1251ToUtf8(const std::string& cp1251) { return Convert("UTF-8", "CP1251", cp1251); }
std::string Utf8ToCp1251(const std::string& utf8) { return Convert("CP1251", "UTF-8", utf8); }

std::string LocalFileName(const std::string& cp1251) {
    std::string name = cp1251;
    std::replace(name.begin(), name.end(), '\\', '/');
    return Cp1251ToUtf8(name);
}

}  // namespace grostan
