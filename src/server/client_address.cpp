/*
 * Turns IP text and socket addresses into one canonical text through inet_pton and inet_ntop, so
 * different spellings of one address compare equal as strings. NormalAddress feeds both the
 * trusted proxy set and the walk through X-Forwarded-For, and AddressBlock makes the per-client
 * key, collapsing an IPv6 address to its /64.
 */
#include "server/client_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>
#include <stdexcept>

#include "server/http_headers.h"

namespace grostan::server {

namespace {

std::string Text4(const in_addr& a) {
    char text[INET_ADDRSTRLEN];
    // Empty text when conversion fails.
    return inet_ntop(AF_INET, &a, text, sizeof text) ? text : "";
}

std::string Text6(const in6_addr& a) {
    if (IN6_IS_ADDR_V4MAPPED(&a)) {
        in_addr v4{};
        // The last four bytes of ::ffff:a.b.c.d are the IPv4 address, shown plainly so one client
        // has one text whichever socket family it came in on.
        std::memcpy(&v4, a.s6_addr + 12, sizeof v4);
        return Text4(v4);
    }
    char text[INET6_ADDRSTRLEN];
    return inet_ntop(AF_INET6, &a, text, sizeof text) ? text : "";
}

}  // namespace

std::string NormalAddress(std::string_view text) {
    text = Trimmed(text);
    // Strips the brackets of the "[::1]" form.
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
    // Rejects text too long to be any address before copying it.
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return "";
    const std::string zeroEnded(text);
    in_addr v4{};
    if (inet_pton(AF_INET, zeroEnded.c_str(), &v4) == 1) return Text4(v4);
    in6_addr v6{};
    if (inet_pton(AF_INET6, zeroEnded.c_str(), &v6) == 1) return Text6(v6);
    return "";
}

std::string AddressText(const sockaddr* address) {
    if (!address) return "";
    if (address->sa_family == AF_INET) return Text4(reinterpret_cast<const sockaddr_in*>(address)->sin_addr);
    if (address->sa_family == AF_INET6) return Text6(reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
    return "";
}

std::string AddressBlock(const std::string& address) {
    in6_addr v6{};
    // Text that does not parse as IPv6 (IPv4 included) is returned unchanged.
    if (address.find(':') == std::string::npos || inet_pton(AF_INET6, address.c_str(), &v6) != 1) return address;
    // Zeroes the low 64 bits: "2001:db8:1:2:aa:bb:cc:dd" becomes "2001:db8:1:2::/64".
    std::memset(v6.s6_addr + 8, 0, 8);
    return Text6(v6) + "/64";
}

TrustedProxies::TrustedProxies(const std::vector<std::string>& addresses) {
    for (const std::string& a : addresses) {
        const std::string normal = NormalAddress(a);
        // One bad entry fails the whole set.
        if (normal.empty()) throw std::invalid_argument("--trusted-proxy wants an IP address, not \"" + a + "\"");
        addresses_.insert(normal);
    }
}

std::string TrustedProxies::Client(const std::string& peer, std::string_view forwardedFor) const {
    if (!Contains(peer)) return peer;
    std::string client = peer;
    // From the right: trusted peer P with header "X, C, P2" and P2 trusted takes P2, goes on past
    // it, takes C and stops on it, since C is not trusted.
    while (!forwardedFor.empty()) {
        const size_t comma = forwardedFor.rfind(',');
        const std::string_view item = comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1);
        forwardedFor = comma == std::string_view::npos ? std::string_view() : forwardedFor.substr(0, comma);
        const std::string address = NormalAddress(item);
        // Garbage: whoever is to its right wrote it, so that one is the client we know.
        if (address.empty()) break;
        client = address;
        if (!Contains(address)) break;
    }
    return client;
}

}  // namespace grostan::server
