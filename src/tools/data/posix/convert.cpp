/*
 * Converts text between the encodings named by iconv in one call, with room for four output bytes
 * per input byte plus four; the result is trimmed to what was written. It returns true only when
 * all input converted, and throws when iconv cannot open the pair.
 */
#include <iconv.h>

#include <stdexcept>

#include "convert.h"

namespace grostan::data {

bool Convert(const char* to, const char* from, const std::string& in, std::string& out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("iconv cannot convert from ") + from);
    out.assign(in.size() * 4 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    const size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    out.resize(out.size() - dstLeft);
    return done != static_cast<size_t>(-1) && srcLeft == 0;
}

}  // namespace grostan::data
