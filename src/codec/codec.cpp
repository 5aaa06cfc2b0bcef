/*
 * Converts between byte strings, strings of '0'/'1' characters and symbol strings. Tables map each
 * byte or symbol to its bit characters, and the reverse steps pad the bit string at the front and
 * read it in fixed groups. Each function rebuilds its table on every call and keeps no state.
 */
#include "codec/codec.h"

#include <array>

namespace grostan {

namespace {

// The bit string of `value` over `width` characters, most significant first.
std::string BitString(unsigned value, int width) {
    std::string bits(static_cast<size_t>(width), '0');
    // The string fills from the last character while value shifts right, so BitString(5, 5) gives
    // "00101"; bits above width are dropped.
    for (int i = width - 1; i >= 0; --i, value >>= 1) bits[static_cast<size_t>(i)] = (value & 1) ? '1' : '0';
    return bits;
}

// Every 8-character bit string in counting order, stored under its value.
std::array<std::string, 256> BuildByteTable() {
    std::array<std::string, 256> table;
    for (unsigned b = 0; b < 256; ++b) table[b] = BitString(b, 8);
    return table;
}

// Empty entries except the alphabet's 32 characters, which hold the 5-bit
// string of their value.
std::array<std::string, 256> BuildSymbolTable() {
    std::array<std::string, 256> table;
    for (unsigned v = 0; v < SymbolAlphabet.size(); ++v)
        table[static_cast<unsigned char>(SymbolAlphabet[v])] = BitString(v, 5);
    return table;
}

std::string PadFront(std::string_view bits, size_t multiple) {
    // The outer % makes the pad 0 when the size is already a multiple. With a multiple of 5, 16
    // bits get 4 zeros and become 20 bits, while 15 bits get none.
    const size_t pad = (multiple - bits.size() % multiple) % multiple;
    std::string padded(pad, '0');
    padded.append(bits);
    return padded;
}

}  // namespace

std::string BytesToBits(std::string_view text) {
    const auto table = BuildByteTable();
    std::string bits;
    bits.reserve(text.size() * 8);
    // The unsigned char cast keeps bytes above 127 from giving a negative index.
    for (const char c : text) bits += table[static_cast<unsigned char>(c)];
    return bits;
}

std::string BitsToSymbols(std::string_view bits) {
    const std::string padded = PadFront(bits, 5);
    std::string symbols;
    symbols.reserve(padded.size() / 5);
    for (size_t at = 0; at < padded.size(); at += 5) {
        unsigned v = 0;
        // Five characters, read most significant first, give v in 0..31, which indexes the
        // 32-character alphabet.
        for (size_t i = 0; i < 5; ++i) v = (v << 1) | (padded[at + i] != '0' ? 1u : 0u);
        symbols += SymbolAlphabet[v];
    }
    return symbols;
}

std::string SymbolsToBits(std::string_view symbols) {
    const auto table = BuildSymbolTable();
    std::string bits;
    bits.reserve(symbols.size() * 5);
    for (const char c : symbols) bits += table[static_cast<unsigned char>(c)];
    return bits;
}

std::string BitsToBytes(std::string_view bits) {
    const std::string padded = PadFront(bits, 8);
    std::string bytes;
    bytes.reserve(padded.size() / 8);
    for (size_t at = 0; at < padded.size(); at += 8) {
        unsigned b = 0;
        // 20 bit characters get 4 zeros in front and yield 3 bytes.
        for (size_t i = 0; i < 8; ++i) b = (b << 1) | (padded[at + i] == '1' ? 1u : 0u);
        bytes += static_cast<char>(b);
    }
    return bytes;
}

}  // namespace grostan
