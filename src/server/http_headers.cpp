/*
 * Reads the request headers that a file's answer depends on as HTTP defines them: weighted lists
 * such as Accept-Encoding and Accept-Language, If-None-Match tags, a single byte range, and
 * IMF-fixdates in both directions. A few small helpers do the shared work of trimming, splitting
 * comma lists, reading q values and reading byte positions without overflow. WeightedList builds
 * on them and feeds both AcceptsGzip and PreferredLanguage. Each parser answers malformed input
 * with a harmless fallback rather than an error: the element is dropped, the whole file is sent,
 * or no date is returned.
 */
#include "server/http_headers.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

namespace grostan::server {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

namespace {

// ASCII only and independent of the locale, so bytes outside A to Z, including those above 127,
// pass through unchanged.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Calls `each` with every element of a comma-separated list, trimmed, empty ones skipped.
template <class Each>
void ForEachElement(std::string_view list, Each each) {
    // "a, ,b," calls `each` with "a" and "b" only: the blank element is skipped, and the trailing
    // comma leaves an empty list that ends the loop.
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view element = Trimmed(list.substr(0, comma));
        if (!element.empty()) each(element);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
}

// A q value ("0", "0.5", "1", "1.000") in thousandths; nothing when malformed.
std::optional<int> Thousandths(std::string_view q) {
    // Only a leading 0 or 1 and at most three decimals are taken, so "0.0001" is malformed. "0.25"
    // gives 0 + 2*100 + 5*10 = 250, and "0." gives 0.
    if (q.empty() || (q[0] != '0' && q[0] != '1')) return std::nullopt;
    int value = (q[0] - '0') * 1000;
    if (q.size() == 1) return value;
    if (q[1] != '.' || q.size() > 5) return std::nullopt;
    int scale = 100;
    for (const char c : q.substr(2)) {
        if (c < '0' || c > '9') return std::nullopt;
        value += (c - '0') * scale;
        scale /= 10;
    }
    // "1.5" adds up to 1500 and is refused here, as is anything above "1.000".
    return value <= 1000 ? std::optional<int>(value) : std::nullopt;
}

// The weight of one list element ("gzip;q=0.5") in thousandths, 1000 when
// none is given; nothing when malformed.
std::optional<int> Weight(std::string_view parameters) {
    // Parameters other than q are ignored. When q appears twice, the later one counts.
    int weight = 1000;
    bool ok = true;
    while (ok && !parameters.empty()) {
        const size_t semicolon = parameters.find(';');
        const std::string_view parameter = Trimmed(parameters.substr(0, semicolon));
        const size_t equals = parameter.find('=');
        if (equals != std::string_view::npos && Lower(Trimmed(parameter.substr(0, equals))) == "q") {
            const std::optional<int> q = Thousandths(Trimmed(parameter.substr(equals + 1)));
            // A malformed q ends the loop, and the whole element is then left out of the list by
            // the caller.
            ok = q.has_value();
            weight = q.value_or(0);
        }
        if (semicolon == std::string_view::npos) break;
        parameters.remove_prefix(semicolon + 1);
    }
    return ok ? std::optional<int>(weight) : std::nullopt;
}

// A decimal number of any length; past the largest value, the largest value.
std::optional<uint64_t> Decimal(std::string_view digits) {
    // Saturates at the largest value instead of wrapping, so ParseRange's clamping still gives a
    // sensible range for absurd positions.
    if (digits.empty()) return std::nullopt;
    uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // value * 10 + digit would pass the largest value exactly when value exceeds (max - digit)
        // / 10. Once saturated, the value stays at the largest value for every later digit.
        value = value > (std::numeric_limits<uint64_t>::max() - digit) / 10 ? std::numeric_limits<uint64_t>::max()
                                                                            : value * 10 + digit;
    }
    return value;
}

}  // namespace

std::vector<std::pair<std::string, int>> WeightedList(std::string_view header) {
    std::vector<std::pair<std::string, int>> list;
    ForEachElement(header, [&list](std::string_view element) {
        const size_t semicolon = element.find(';');
        const std::string token = Lower(Trimmed(element.substr(0, semicolon)));
        const std::optional<int> weight =
            Weight(semicolon == std::string_view::npos ? std::string_view() : element.substr(semicolon + 1));
        // An element with no token, such as ";q=1", is dropped even when its weight is valid.
        if (!token.empty() && weight) list.emplace_back(token, *weight);
    });
    return list;
}

bool AcceptsGzip(std::string_view acceptEncoding) {
    std::optional<int> named, any;
    for (const auto& [coding, weight] : WeightedList(acceptEncoding)) {
        // Taking the larger of the two names means "gzip;q=0, x-gzip" still accepts gzip.
        if (coding == "gzip" || coding == "x-gzip") named = std::max(named.value_or(0), weight);
        if (coding == "*") any = weight;
    }
    // A named gzip overrides "*", so "*, gzip;q=0" refuses it. An empty header names nothing and
    // gives 0, which refuses it.
    return named.value_or(any.value_or(0)) > 0;
}

Language PreferredLanguage(std::string_view acceptLanguage) {
    Language best = Language::kRussian;
    int bestWeight = 0;
    for (const auto& [tag, weight] : WeightedList(acceptLanguage)) {
        const std::optional<Language> language = LanguageFromTag(tag);
        // The strict comparison keeps the earlier tag on a tie. It also means a tag of weight 0 is
        // never chosen, and tags LanguageFromTag does not recognise are skipped.
        if (language && weight > bestWeight) {
            best = *language;
            bestWeight = weight;
        }
    }
    return best;
}

bool NoneMatch(std::string_view ifNoneMatch, std::string_view etag) {
    // Only a header that is exactly "*" after trimming matches everything. A "*" inside a list is
    // compared as a tag.
    if (Trimmed(ifNoneMatch) == "*") return true;
    bool found = false;
    ForEachElement(ifNoneMatch, [&](std::string_view tag) {
        // The weak prefix is stripped from the header's tag only, so W/"x" matches "x".
        if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
        found = found || tag == etag;
    });
    return found;
}

ByteRange ParseRange(std::string_view range, uint64_t size) {
    const ByteRange whole;
    range = Trimmed(range);
    const size_t equals = range.find('=');
    // The unit name is compared case-insensitively, so "Bytes=0-9" is still a range.
    if (equals == std::string_view::npos || Lower(Trimmed(range.substr(0, equals))) != "bytes") return whole;
    const std::string_view spec = Trimmed(range.substr(equals + 1));
    // A list is never split into parts: the whole file, once.
    if (spec.find(',') != std::string_view::npos) return whole;
    const size_t dash = spec.find('-');
    if (dash == std::string_view::npos) return whole;
    const std::string_view from = spec.substr(0, dash), to = spec.substr(dash + 1);
    const ByteRange unsatisfiable{ByteRange::Kind::kUnsatisfiable, 0, 0};
    // A suffix range: with a 100-byte file, "bytes=-30" gives bytes 70 to 99, and "bytes=-500"
    // gives 0 to 99.
    if (from.empty()) {
        const std::optional<uint64_t> suffix = Decimal(to);
        if (!suffix) return whole;
        if (*suffix == 0 || size == 0) return unsatisfiable;
        return {ByteRange::Kind::kPart, size - std::min(*suffix, size), size - 1};
    }
    const std::optional<uint64_t> first = Decimal(from);
    // An open end reaches the last byte. For an empty file the 0 here lets the first >= size test
    // below report it unsatisfiable.
    const std::optional<uint64_t> last = to.empty() ? std::optional<uint64_t>(size == 0 ? 0 : size - 1) : Decimal(to);
    // A reversed range such as "bytes=9-3" is malformed and gets the whole file, not a refusal.
    if (!first || !last || (!to.empty() && *last < *first)) return whole;
    if (*first >= size) return unsatisfiable;
    // The end is clamped to the file: with 100 bytes, "bytes=50-200" gives 50 to 99, while
    // "bytes=100-" was already unsatisfiable above.
    return {ByteRange::Kind::kPart, *first, std::min(*last, size - 1)};
}

std::string HttpDate(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return "";
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Not strftime: the names must not follow the locale.
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[tm.tm_wday], tm.tm_mday,
                  kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

std::optional<int64_t> ParseHttpDate(std::string_view text) {
    text = Trimmed(text);
    // Every IMF-fixdate is exactly 29 characters long.
    if (text.size() != 29) return std::nullopt;
    const std::string copy(text);
    std::tm tm{};
    char weekday[4] = {}, month[4] = {}, zone[4] = {};
    int consumed = 0;
    // %n stores how many characters were read; it is not counted among the 8 conversions.
    // Requiring 29 rejects any trailing text.
    if (std::sscanf(copy.c_str(), "%3s, %2d %3s %4d %2d:%2d:%2d %3s%n", weekday, &tm.tm_mday, month, &tm.tm_year,
                    &tm.tm_hour, &tm.tm_min, &tm.tm_sec, zone, &consumed) != 8 ||
        consumed != 29 || std::string_view(zone) != "GMT")
        return std::nullopt;
    static const std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    // Only a match at a multiple of 3 names a month; "anF" is found at offset 1 and refused.
    const size_t at = kMonths.find(month);
    if (at == std::string_view::npos || at % 3 != 0) return std::nullopt;
    tm.tm_mon = static_cast<int>(at / 3);
    tm.tm_year -= 1900;
    // timegm reads the fields as UTC and ignores the weekday. The round trip below is what rejects
    // a wrong weekday, an out-of-range field or a missing leading zero.
    const std::time_t t = timegm(&tm);
    // Echoed back exactly, or it was no date of ours to compare with.
    if (t == static_cast<std::time_t>(-1) || HttpDate(t) != text) return std::nullopt;
    return static_cast<int64_t>(t);
}

}  // namespace grostan::server
