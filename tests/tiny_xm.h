#pragma once
// Small XM modules for the music tests and the benchmark, written by the
// generator's own writer: every row of every channel strikes one looped
// square-wave instrument, so the module is heard from its first row and its
// order position moves on row by row.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/gen/xm_writer.h"

namespace tiny_xm {

struct Options {
    int orders = 2;    // each order plays its own pattern
    int rows = 4;      // rows per pattern
    int channels = 2;
    int speed = 1;     // ticks per row
    int bpm = 125;     // a tick lasts 2.5 / bpm seconds
};

inline grostan::gen::xm::Module Song(const Options& o = {}) {
    namespace xm = grostan::gen::xm;
    xm::Module m;
    m.name = "tiny";
    m.channels = o.channels;
    m.speed = o.speed;
    m.bpm = o.bpm;
    for (int p = 0; p < o.orders; ++p) {
        m.orders.push_back(static_cast<uint8_t>(p));
        xm::Pattern pattern(o.rows, o.channels);
        for (int row = 0; row < o.rows; ++row)
            for (int ch = 0; ch < o.channels; ++ch) {
                xm::Cell& c = pattern.At(row, ch);
                c.note = static_cast<uint8_t>(49 + (row + ch * 4 + p * 2) % 12);  // around C-4
                c.instrument = 1;
            }
        m.patterns.push_back(pattern);
    }
    xm::Instrument square;
    square.name = "square";
    constexpr int kSampleLength = 64;
    for (int i = 0; i < kSampleLength; ++i) square.sample.data.push_back(i < kSampleLength / 2 ? 60 * 256 : -60 * 256);
    square.sample.sixteenBit = false;
    square.sample.loop = xm::Loop::Forward;
    square.sample.loopLength = kSampleLength;
    square.sample.volume = 48;
    m.instruments.push_back(square);
    return m;
}

inline std::vector<uint8_t> Module(const Options& o = {}) { return grostan::gen::xm::Serialize(Song(o)); }

inline void WriteModule(const std::string& path, const Options& o = {}) { grostan::gen::xm::Write(path, Song(o)); }

}  // namespace tiny_xm
