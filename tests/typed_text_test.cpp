// Text crosses the edge of the game in UTF-8 (typed in the window, shown in
// captions and messages) and lives inside it as Windows-1251 bytes.

#include <gtest/gtest.h>

#include <string>

#include "platform/host/typed_text.h"
#include "platform/text/text.h"

namespace grostan {
namespace {

std::string Typed(const std::string& utf8) {
    std::string chars;
    for (const HostEvent& e : TypedCharacters(utf8)) {
        EXPECT_EQ(e.type, HostEvent::Type::kKeyPress);
        chars += static_cast<char>(e.ch);
    }
    return chars;
}

TEST(TypedText, EachCharacterArrivesAsOneWindows1251KeyPress) {
    struct Row {
        const char* utf8;
        std::string cp1251;
    };
    const Row rows[] = {
        {"Ivan 7", "Ivan 7"},
        {"Иван", "\xC8\xE2\xE0\xED"},
        {"Ёжик", "\xA8\xE6\xE8\xEA"},
        {"ёЯя", "\xB8\xDF\xFF"},
        {"№ €", "\xB9 \x88"},
        {"Ґґ Її Єє Ўў", "\xA5\xB4 \xAF\xBF \xAA\xBA \xA1\xA2"},
        {"\xC2\xA0", "\xA0"},                       // no-break space
        {"a😀b", "ab"},                             // no Windows-1251 form: dropped
        {"中文", ""},
        {"a\xFF" "b\xC3" "c", "abc"},               // broken UTF-8 loses only the broken bytes
        {"\xE2\x82", ""},                           // a sequence cut short
        {"\xC0\xAF", ""},                           // an overlong '/'
        {"\xED\xA0\x80", ""},                       // a lone surrogate
        {"", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(Typed(row.utf8), row.cp1251) << row.utf8;
}

TEST(TypedText, EveryWindows1251ByteRoundTripsThroughUtf8) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = Cp1251ToUtf8(one);
        if (b == 0x98) {
            EXPECT_EQ(utf8, "") << "the one unused byte";
            continue;
        }
        EXPECT_EQ(Utf8ToCp1251(utf8), one) << b;
    }
    EXPECT_EQ(Cp1251ToUtf8("\xC3\xF0\xEE\xF1\xF2\xE0\xED"), "Гростан");
}

// A character the page types arrives by its code point: as UTF-8 it becomes
// the same key press the desktop's typed text gives.
TEST(TypedText, OneCodePointBecomesUtf8) {
    const struct {
        uint32_t code;
        const char* utf8;
    } rows[] = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x416, "Ж"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x2116, "№"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F600, "😀"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0x110000, ""},  // past Unicode: nothing
    };
    for (const auto& row : rows) {
        std::string utf8 = "<";
        AppendUtf8(utf8, row.code);
        EXPECT_EQ(utf8, std::string("<") + row.utf8) << std::hex << row.code;
    }
    std::string zhe;
    AppendUtf8(zhe, 0x416);
    EXPECT_EQ(Typed(zhe), "\xC6");
}

}  // namespace
}  // namespace grostan
