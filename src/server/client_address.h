#pragma once
// Who a request comes from: the peer of its connection, or, when that peer
// is one of the operator's own balancers, the client the balancer names in
// X-Forwarded-For. Anyone else's X-Forwarded-For is a claim, never believed.

#include <sys/socket.h>

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace grostan::server {

// The usual text of an IP address (IPv4 inside IPv6 shown as IPv4); empty
// when `text` is not one.
std::string NormalAddress(std::string_view text);
// The text of a socket address's IP; empty for anything but IPv4 and IPv6.
std::string AddressText(const sockaddr* address);
// What one client holds, for budgets and rate limits: an IPv4 address as
// it is, an IPv6 address as its /64 ("2001:db8:1:2::/64"), since one
// subscriber is given a whole /64 to pick addresses from.
std::string AddressBlock(const std::string& address);

class TrustedProxies {
public:
    TrustedProxies() = default;
    // Throws std::invalid_argument naming anything that is not an address.
    explicit TrustedProxies(const std::vector<std::string>& addresses);

    bool Contains(const std::string& address) const { return addresses_.count(address) > 0; }

    // The client behind `peer`. From a trusted peer: X-Forwarded-For read
    // from the right, the first address that is not a trusted proxy itself
    // (anything left of it was written by the client and proves nothing).
    // Otherwise, or when the header holds nothing usable, the peer.
    std::string Client(const std::string& peer, std::string_view forwardedFor) const;

private:
    std::unordered_set<std::string> addresses_;
};

}  // namespace grostan::server
