// The request headers a file's answer depends on, read as HTTP defines them.

#include <gtest/gtest.h>

#include "server/http_headers.h"

namespace grostan::server {
namespace {

// Each element of the list counts on its own: gzip or x-gzip matches in any case but only as a
// whole name, and a q of zero refuses it. "*" stands for gzip only when gzip is not named, and a
// weight above 1 or not a number drops the element as though it were absent. So "*, gzip;q=0"
// refuses, while "*;q=0.5, br" accepts.
TEST(HttpHeaders, AcceptEncodingIsAWeightedListNotAText) {
    const struct {
        const char* header;
        bool gzip;
    } cases[] = {
        {"gzip", true},
        {"br, gzip", true},
        {"gzip, deflate, br, zstd", true},
        {"GZIP", true},
        {"gzip;q=0.001", true},
        {"gzip ; q=1.000", true},
        {"x-gzip", true},  // the old name, the same coding
        {"*", true},
        {"*;q=0.5, br", true},
        {"", false},
        {"identity", false},
        {"gzip;q=0", false},
        {"gzip; q=0.000", false},
        {"gzip;Q=0", false},
        {"notgzip", false},
        {"gzipped", false},
        {"br;q=0.9, gzip;q=0", false},
        {"*, gzip;q=0", false},  // named, so "*" does not speak for it
        {"*;q=0", false},
        {"gzip;q=2", false},  // a malformed weight drops the element
        {"gzip;q=abc", false},
        {"deflate", false},
    };
    // The header is printed in quotes so that an empty one still shows in a failure.
    for (const auto& c : cases) EXPECT_EQ(AcceptsGzip(c.header), c.gzip) << '"' << c.header << '"';
}

// The tag is a strong, quoted one. NoneMatch returns true when the header is "*", spaces allowed,
// or lists the tag with or without the weak W/ prefix, with or without spaces after the commas. It
// returns false for an empty header, another tag, the tag unquoted or unclosed, and the tag with
// text after its closing quote.
TEST(HttpHeaders, IfNoneMatchComparesWeaklyAndTakesListsAndAStar) {
    const std::string tag = "\"100-42\"";
    for (const char* held : {"\"100-42\"", "W/\"100-42\"", "\"1-1\", \"100-42\"", "\"1-1\",W/\"100-42\" ", "*", " * "})
        EXPECT_TRUE(NoneMatch(held, tag)) << held;
    for (const char* held : {"", "\"100-43\"", "100-42", "\"100-42", "W/\"1-1\"", "\"1-1\", \"2-2\"", "\"100-42\"-gz"})
        EXPECT_FALSE(NoneMatch(held, tag)) << held;
}

// ParseRange gives kPart with an inclusive first and last clipped to the size, and kUnsatisfiable
// when the start lies at or past the end, the suffix is zero or the file is empty. It gives kWhole
// for no header, more than one range, or any malformed text. A suffix counts back from the end:
// "bytes=-30" of 100 gives 100 - 30 = 70 through 99. An overflowing last byte clips to 99, while
// an overflowing first byte is unsatisfiable. The unit's case and spaces around '=' are free, but
// spaces inside the range are not.
TEST(HttpHeaders, OneByteRangeOrTheWholeFile) {
    using K = ByteRange::Kind;
    const struct {
        const char* header;
        uint64_t size;
        K kind;
        uint64_t first, last;
    } cases[] = {
        {"bytes=0-", 100, K::kPart, 0, 99},
        {"bytes=10-", 100, K::kPart, 10, 99},
        {"bytes=99-", 100, K::kPart, 99, 99},
        {"bytes=10-19", 100, K::kPart, 10, 19},
        {"bytes=10-10", 100, K::kPart, 10, 10},
        {"bytes=10-1000", 100, K::kPart, 10, 99},       // the last byte is clipped to the file
        {"bytes=0-99999999999999999999999", 100, K::kPart, 0, 99},
        {"bytes=-1", 100, K::kPart, 99, 99},
        {"bytes=-30", 100, K::kPart, 70, 99},
        {"bytes=-1000", 100, K::kPart, 0, 99},          // more than the file: all of it
        {"Bytes = 5-6", 100, K::kPart, 5, 6},
        {"bytes=100-", 100, K::kUnsatisfiable, 0, 0},
        {"bytes=100-200", 100, K::kUnsatisfiable, 0, 0},
        {"bytes=99999999999999999999999-", 100, K::kUnsatisfiable, 0, 0},
        {"bytes=-0", 100, K::kUnsatisfiable, 0, 0},
        {"bytes=0-", 0, K::kUnsatisfiable, 0, 0},
        {"bytes=-5", 0, K::kUnsatisfiable, 0, 0},
        {"", 100, K::kWhole, 0, 0},
        {"bytes=0-1,5-6", 100, K::kWhole, 0, 0},        // never several parts
        {"bytes=0-,0-,0-", 100, K::kWhole, 0, 0},
        {"bytes=20-10", 100, K::kWhole, 0, 0},          // malformed: ignored
        {"bytes=a-b", 100, K::kWhole, 0, 0},
        {"bytes=-", 100, K::kWhole, 0, 0},
        {"bytes=1 -2", 100, K::kWhole, 0, 0},
        {"bytes=+1-2", 100, K::kWhole, 0, 0},
        {"bytes 0-1", 100, K::kWhole, 0, 0},
        {"items=0-1", 100, K::kWhole, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " of " + std::to_string(c.size));
        const ByteRange r = ParseRange(c.header, c.size);
        EXPECT_EQ(r.kind, c.kind);
        // First and last are only compared for kPart; for the other kinds the test leaves them
        // open.
        if (c.kind == K::kPart) {
            EXPECT_EQ(r.first, c.first);
            EXPECT_EQ(r.last, c.last);
        }
    }
}

// HttpDate writes seconds since the epoch in the fixed IMF form, and ParseHttpDate reads that form
// back, allowing spaces around it. The parser takes no other HTTP date form. It refuses a weekday
// that does not fit the date, a zone other than GMT, a day the month lacks and an unknown month,
// and a refusal tests false.
TEST(HttpHeaders, DatesAreImfFixdatesBothWays) {
    EXPECT_EQ(HttpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(HttpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
    EXPECT_EQ(ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777);
    EXPECT_EQ(ParseHttpDate(" Sun, 06 Nov 1994 08:49:37 GMT "), 784111777);
    // Any time written by HttpDate parses back to the same number.
    for (const int64_t t : {int64_t{1}, int64_t{951782400}, int64_t{1700000000}, int64_t{4102444799}})
        EXPECT_EQ(ParseHttpDate(HttpDate(t)), t);
    for (const char* text : {"", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994",
                             "Mon, 06 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 UTC",
                             "Sun, 31 Nov 1994 08:49:37 GMT", "Sun, 06 Xyz 1994 08:49:37 GMT", "\"100-42\""})
        EXPECT_FALSE(ParseHttpDate(text)) << text;
}

// Of English and Russian, PreferredLanguage picks the one with the highest weight, the earlier on
// a tie, matching the primary tag in any case. The answer is Russian when neither is listed with a
// weight above zero. "*" does not bring in English, an element with a malformed weight is left
// out, and "english" is not taken as "en".
TEST(HttpHeaders, AcceptLanguagePicksTheWeightiestLanguageWeHaveElseRussian) {
    const struct {
        const char* header;
        Language expected;
    } cases[] = {
        {"", Language::kRussian},
        {"en", Language::kEnglish},
        {"en-US,en;q=0.9", Language::kEnglish},
        {"ru-RU, ru;q=0.9, en-US;q=0.8", Language::kRussian},
        {"de-DE, fr;q=0.9, en;q=0.5", Language::kEnglish},
        {"en;q=0.4, ru;q=0.6", Language::kRussian},
        {"en;q=0.5, ru;q=0.5", Language::kEnglish},  // equal weights: the first
        {"en;q=0", Language::kRussian},              // refused
        {"*", Language::kRussian},
        {"EN-gb", Language::kEnglish},
        {"en;q=bogus, fr", Language::kRussian},      // a malformed weight leaves the element out
        {"english", Language::kRussian},
    };
    for (const auto& c : cases) EXPECT_EQ(PreferredLanguage(c.header), c.expected) << "'" << c.header << "'";
}

}  // namespace
}  // namespace grostan::server
