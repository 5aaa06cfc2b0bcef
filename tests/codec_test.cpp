// The text codec: bit strings, symbols, and the round trip with its leading
// NUL byte for texts whose length is not a multiple of five.

#include <gtest/gtest.h>

#include "codec/codec.h"

namespace grostan {
namespace {

// The symbols are what players type and what stored codes hold: changing
// one breaks every code already given out.
TEST(Codec, AlphabetIsTheOneCodesAreWrittenIn) {
    EXPECT_EQ(SymbolAlphabet, "K7XQ2MZ9AR4WFD5TBN3HVJ8EY6PCG1SU");
}

TEST(Codec, EmptyInputGivesEmptyOutputEverywhere) {
    EXPECT_EQ(BytesToBits(""), "");
    EXPECT_EQ(BitsToSymbols(""), "");
    EXPECT_EQ(SymbolsToBits(""), "");
    EXPECT_EQ(BitsToBytes(""), "");
}

TEST(Codec, BitStringsAreMostSignificantBitFirst) {
    EXPECT_EQ(BytesToBits(std::string("\x05\x00\xFF", 3)), "000001010000000011111111");
    // Symbol v + 1 stands for v; short strings get zeros in front.
    EXPECT_EQ(BitsToSymbols("00000"), std::string(1, SymbolAlphabet[0]));
    EXPECT_EQ(BitsToSymbols("11111"), std::string(1, SymbolAlphabet[31]));
    EXPECT_EQ(BitsToSymbols("1"), std::string(1, SymbolAlphabet[1]));
    EXPECT_EQ(BitsToSymbols("100000"), (std::string{SymbolAlphabet[1], SymbolAlphabet[0]}));
    EXPECT_EQ(SymbolsToBits((std::string{SymbolAlphabet[5], SymbolAlphabet[31]})), "0010111111");
}

TEST(Codec, BitReadersDifferOnForeignCharacters) {
    EXPECT_EQ(BitsToSymbols("0x0a0"), std::string(1, SymbolAlphabet[0b01010]));  // anything but '0' is 1
    EXPECT_EQ(BitsToBytes("1x1a1111"), "\xAF");                                    // only '1' is 1
    EXPECT_EQ(BitsToBytes("1"), "\x01");
    EXPECT_EQ(BitsToBytes("111111111"), std::string("\x01\xFF", 2));
}

TEST(Codec, RoundTripKeepsMultiplesOfFiveAndPutsANulInFrontOfTheRest) {
    struct Case {
        std::string text;
        size_t symbols;
        bool nulInFront;
    };
    const Case cases[] = {
        {"A", 2, true},
        {"ab", 4, true},
        {"abc", 5, true},
        {"true", 7, true},
        {"false", 8, false},
        {std::string("\x00\xFF\x80\x01\xC3", 5), 8, false},
        {"0123456789", 16, false},
        {std::string(11, '\xFF'), 18, true},
        {"\xD2\xE0\xE2\xE8\xEA", 8, false},  // Windows-1251 letters
    };
    for (const Case& c : cases) {
        const std::string line = EncodeText(c.text);
        EXPECT_EQ(line.size(), c.symbols) << c.text;
        EXPECT_EQ(line.find_first_not_of(SymbolAlphabet), std::string::npos) << c.text;
        const std::string expected = c.nulInFront ? std::string(1, '\0') + c.text : c.text;
        EXPECT_EQ(DecodeText(line), expected) << c.text;
    }
}

TEST(Codec, ForeignCharactersInALineAreSkippedAndShiftTheRest) {
    const std::string line = EncodeText("hello");
    // Spaces, lower case and line ends in front or at the end change nothing.
    EXPECT_EQ(DecodeText(" " + line + "\r\n"), "hello");
    EXPECT_EQ(DecodeText("a" + line + "z"), "hello");
    // Inside, the foreign character is dropped and the known symbols read on.
    std::string broken = line;
    broken.insert(3, "-");
    EXPECT_EQ(DecodeText(broken), "hello");
    // Dropping a known symbol moves every later bit up by five places.
    std::string shorter = line;
    shorter.erase(3, 1);
    EXPECT_NE(DecodeText(shorter), "hello");
    EXPECT_EQ(DecodeText(shorter).size(), 5u);
}

}  // namespace
}  // namespace grostan
