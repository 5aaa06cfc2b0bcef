#pragma once
// What the front asks of the kernel about one accepted socket.

#include <cstdint>
#include <optional>

namespace grostan::server {

// Keeps at most `bytes` of an answer queued in the kernel beyond what is
// already on its way: a client that reads slowly then pins that much of the
// kernel's memory, not megabytes, and the socket turns writable again only
// as the client takes what was sent, so the library's idle time-out measures
// the client's progress rather than our last write.
void LimitUnsentBytes(int fd, int bytes);

// The bytes the peer has acknowledged on this socket so far; nothing when
// the kernel does not say.
std::optional<uint64_t> BytesAcknowledged(int fd);

}  // namespace grostan::server
