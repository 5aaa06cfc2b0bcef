#pragma once
// The text codec of the settings file and the score submission: a byte string
// becomes a string of bit characters ("0"/"1", eight per byte) and that string
// becomes symbols of a 32-character table, five bits per symbol; and back.
// The codec has no state and no failure: every input gives an output.

#include <string>
#include <string_view>

namespace grostan {

// Nine digits and 23 upper-case Latin letters (no 0, I, L, O), in our own
// order. Symbol number v + 1 stands for the 5-bit value v. Files and the
// score server must use this same table, so it never changes.
inline constexpr std::string_view SymbolAlphabet = "K7XQ2MZ9AR4WFD5TBN3HVJ8EY6PCG1SU";

// Eight bit characters per byte, most significant bit first.
std::string BytesToBits(std::string_view text);
// Zeros in front up to a multiple of five, then one symbol per five bits.
// Any character other than '0' counts as a 1 bit.
std::string BitsToSymbols(std::string_view bits);
// Five bit characters per known symbol; characters outside the table are
// skipped without notice.
std::string SymbolsToBits(std::string_view symbols);
// Zeros in front up to a multiple of eight, then one byte per eight bits.
// Only '1' counts as a 1 bit.
std::string BitsToBytes(std::string_view bits);

// The two directions as the game uses them.
inline std::string EncodeText(std::string_view text) { return BitsToSymbols(BytesToBits(text)); }
inline std::string DecodeText(std::string_view line) { return BitsToBytes(SymbolsToBits(line)); }

}  // namespace grostan
