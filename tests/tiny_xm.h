#pragma once
// Writes small XM modules for the music tests and the benchmark: every row
// of every channel strikes one looped square-wave instrument, so the module
// is heard from its first row and its order position moves on row by row.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tiny_xm {

struct Options {
    int orders = 2;    // each order plays its own pattern
    int rows = 4;      // rows per pattern
    int channels = 2;
    int speed = 1;     // ticks per row
    int bpm = 125;     // a tick lasts 2.5 / bpm seconds
};

class Writer {
public:
    void U8(int v) { bytes.push_back(static_cast<uint8_t>(v)); }
    void U16(int v) { U8(v & 0xff); U8((v >> 8) & 0xff); }
    void U32(uint32_t v) { U16(static_cast<int>(v & 0xffff)); U16(static_cast<int>(v >> 16)); }
    void Text(const std::string& s, size_t size) {
        for (size_t i = 0; i < size; ++i) U8(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
    }
    void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    std::vector<uint8_t> bytes;
};

inline std::vector<uint8_t> Module(const Options& o = {}) {
    Writer w;
    w.Text("Extended Module: ", 17);
    w.Text("tiny", 20);
    w.U8(0x1a);
    w.Text("grostan", 20);
    w.U16(0x0104);
    w.U32(276);  // header size from here on
    w.U16(o.orders);
    w.U16(0);  // restart position
    w.U16(o.channels);
    w.U16(o.orders);  // patterns
    w.U16(1);         // instruments
    w.U16(1);         // linear frequency table
    w.U16(o.speed);
    w.U16(o.bpm);
    for (int i = 0; i < 256; ++i) w.U8(i < o.orders ? i : 0);

    for (int p = 0; p < o.orders; ++p) {
        Writer data;
        for (int row = 0; row < o.rows; ++row)
            for (int ch = 0; ch < o.channels; ++ch) {
                data.U8(0x80 | 0x01 | 0x02);  // packed: note and instrument follow
                data.U8(49 + (row + ch * 4 + p * 2) % 12);  // around C-5
                data.U8(1);
            }
        w.U32(9);  // pattern header size
        w.U8(0);   // packing type
        w.U16(o.rows);
        w.U16(static_cast<int>(data.bytes.size()));
        w.bytes.insert(w.bytes.end(), data.bytes.begin(), data.bytes.end());
    }

    constexpr int kSampleLength = 64;
    w.U32(263);  // instrument header size
    w.Text("square", 22);
    w.U8(0);
    w.U16(1);   // samples
    w.U32(40);  // sample header size
    w.Zeros(96 + 48 + 48);  // key map, envelopes
    w.Zeros(14);            // envelope counts, points and types, vibrato
    w.U16(0);               // fade-out
    w.Zeros(22);
    w.U32(kSampleLength);
    w.U32(0);              // loop start
    w.U32(kSampleLength);  // loop length
    w.U8(48);              // volume
    w.U8(0);               // finetune
    w.U8(1);               // forward loop, 8-bit
    w.U8(128);             // panning
    w.U8(0);               // relative note
    w.U8(0);
    w.Text("square", 22);
    int previous = 0;
    for (int i = 0; i < kSampleLength; ++i) {  // delta-coded 8-bit samples
        const int value = i < kSampleLength / 2 ? 60 : -60;
        w.U8((value - previous) & 0xff);
        previous = value;
    }
    return w.bytes;
}

inline void WriteModule(const std::string& path, const Options& o = {}) {
    const auto bytes = Module(o);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tiny_xm
