#pragma once
// Submission tokens: 128 bits from the kernel's random source, as 32
// lower-case hex digits. Each is good for one submission within its lifetime.

#include <string>
#include <string_view>

namespace grostan::server {

inline constexpr long long kTokenLifetimeSeconds = 300;

// Throws std::runtime_error when the random source fails.
std::string NewToken();

// True for text that could be a token (the store decides whether it is one).
bool IsToken(std::string_view text);

}  // namespace grostan::server
