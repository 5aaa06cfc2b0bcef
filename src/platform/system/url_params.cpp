/*
 * Percent-encodes the query of a URL, which is everything after its first '?', and leaves the part
 * before it untouched.
 */
#include "platform/system/http.h"

// The query encoding is the same on every system: only the transfer differs.

namespace grostan {

namespace {

// Letters, digits and the listed marks stay as they are, so '&', '=' and '?' keep the query's
// structure.
bool StaysAsIs(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '-': case '.': case '_': case '~':
        case '&': case '=': case '+': case ',': case ';': case ':': case '@': case '/': case '?':
        case '!': case '$': case '(': case ')': case '*':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string EncodeUrlParams(std::string_view url) {
    const size_t query = url.find('?');
    // A URL without a query is returned unchanged.
    if (query == std::string_view::npos) return std::string(url);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out(url.substr(0, query + 1));
    for (const char ch : url.substr(query + 1)) {
        const auto c = static_cast<unsigned char>(ch);
        if (StaysAsIs(c)) {
            out += ch;
        } else {
            // Any other byte becomes '%' and two uppercase hex digits: a space, 0x20, becomes
            // "%20".
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace grostan
