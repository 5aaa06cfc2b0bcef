/*
 * Makes tokens by filling 16 bytes from getrandom and writing each byte as two lower-case hex
 * digits, high nibble first, and recognises text of that shape.
 */
#include "server/tokens.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace grostan::server {

namespace {
constexpr size_t kTokenBytes = 16;
constexpr char kHex[] = "0123456789abcdef";
}  // namespace

std::string NewToken() {
    std::array<unsigned char, kTokenBytes> bytes{};
    size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        // getrandom may be interrupted, or may return fewer bytes than asked; the loop retries on
        // EINTR and carries on from what is already filled.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw std::runtime_error("no random numbers from the kernel");
        filled += static_cast<size_t>(got);
    }
    std::string token;
    for (const unsigned char b : bytes) {
        token += kHex[b >> 4];
        token += kHex[b & 15];
    }
    return token;
}

bool IsToken(std::string_view text) {
    // Upper-case digits are refused, since NewToken never writes them.
    return text.size() == kTokenBytes * 2 &&
           text.find_first_not_of(std::string_view(kHex, 16)) == std::string_view::npos;
}

}  // namespace grostan::server
