#pragma once
// The request headers a file's answer depends on, read as HTTP defines them
// rather than by searching their text: which codings the client takes,
// which copies it already holds, and which part of a file it asks for.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/system/language.h"

namespace grostan::server {

// The request's headers that the answer with a file depends on, as sent.
struct FileHeaders {
    std::string acceptEncoding;
    std::string ifNoneMatch;
    std::string ifModifiedSince;
    std::string range;
    std::string ifRange;
};

// Without the spaces and tabs HTTP allows around a value.
std::string_view Trimmed(std::string_view text);

// The elements of a weighted list (Accept-Encoding, Accept-Language): each
// token lower-cased, with its weight in thousandths (no q: 1000). An
// element whose weight is malformed is left out.
std::vector<std::pair<std::string, int>> WeightedList(std::string_view header);

// True when Accept-Encoding gives gzip a weight above zero: by its name,
// by its old name x-gzip (which HTTP says to treat the same), or by "*"
// when gzip is not named. "gzip;q=0" refuses it; "notgzip" is another coding.
bool AcceptsGzip(std::string_view acceptEncoding);

// The language of the table page for an Accept-Language header: of the
// languages it names that we have, the one of the highest weight (the first
// of equal weights); Russian, the game's own, when it names none.
Language PreferredLanguage(std::string_view acceptLanguage);

// True when If-None-Match holds `etag` (compared weakly, as that header is:
// W/ ignored) or is "*". `etag` is a quoted strong tag.
bool NoneMatch(std::string_view ifNoneMatch, std::string_view etag);

// The single range a Range header asks of a file of `size` bytes.
struct ByteRange {
    enum class Kind { kWhole, kPart, kUnsatisfiable };
    Kind kind = Kind::kWhole;
    uint64_t first = 0;  // kPart: the first and last byte, both inside the file
    uint64_t last = 0;
};
// "bytes=N-", "bytes=N-M" and "bytes=-N". No header, another unit, a list
// of ranges or a malformed one: the whole file. A first byte past the end,
// or a suffix of none: unsatisfiable.
ByteRange ParseRange(std::string_view range, uint64_t size);

// An IMF-fixdate ("Sun, 06 Nov 1994 08:49:37 GMT") of seconds since 1970.
std::string HttpDate(int64_t seconds);
// Seconds since 1970 of an IMF-fixdate; nothing for any other text.
std::optional<int64_t> ParseHttpDate(std::string_view text);

}  // namespace grostan::server
