/*
 * Turns a Module into the bytes of an XM file and writes them out. Serialize first runs Check over
 * the whole module, so any range problem throws std::invalid_argument before a byte is produced.
 * It then emits the fixed header and 256-entry order table, every pattern through PutPattern, and
 * every instrument through PutInstrument, in that order. Tune is called beforehand on a sample and
 * only sets its relativeNote and finetune, which PutInstrument later copies into the sample
 * header.
 */
#include "xm_writer.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "platform/formats/data_file.h"

namespace grostan::gen::xm {

// Negative row or channel counts give an empty cell vector rather than a huge size_t; Check later
// rejects such a pattern because its counts are out of range.
Pattern::Pattern(int rows, int channels)
    : rows(rows), channels(channels), cells(static_cast<size_t>(rows > 0 ? rows : 0) * (channels > 0 ? channels : 0)) {}

// Bounds-checked row-major access: row 2, channel 3 of an 8-channel pattern is cell 2*8+3 = 19.
Cell& Pattern::At(int row, int channel) {
    if (row < 0 || row >= rows || channel < 0 || channel >= channels) throw std::out_of_range("pattern cell out of range");
    return cells[static_cast<size_t>(row) * channels + channel];
}

// Casting away const only reuses the bounds check; the non-const At does not modify the pattern.
const Cell& Pattern::At(int row, int channel) const { return const_cast<Pattern*>(this)->At(row, channel); }

// The needed shift is 12*log2 of how far the sample's C-4 pitch must move. Example: a 44100 Hz
// recording whose pitch is middle C gives 12*log2(44100/8363), about 28.78, so relativeNote
// becomes 29 and finetune about -0.22*128, that is -28.
void Tune(Sample& sample, double sampleRate, double pitchHz) {
    // On C-4 with no relative note and no finetune a sample plays at 8363 Hz.
    constexpr double kMiddleC = 261.6256;
    constexpr double kC4Rate = 8363.0;
    const double semitones = 12.0 * std::log2(sampleRate * kMiddleC / (pitchHz * kC4Rate));
    // Rounding to nearest keeps the remainder within half a semitone, so finetune stays within
    // -64..64.
    const double whole = std::round(semitones);
    if (whole < -96 || whole > 95) throw std::invalid_argument("sample pitch cannot be tuned to C-4");
    sample.relativeNote = static_cast<int8_t>(whole);
    sample.finetune = static_cast<int8_t>(std::lround(std::fmin(127.0, (semitones - whole) * 128.0)));
}

namespace {

using Bytes = ByteWriter;

// Every validation failure goes through here, so all messages share the same prefix.
void Fail(const std::string& what) { throw std::invalid_argument("XM module: " + what); }

// An envelope with no points is allowed and written as off; a single point is not. Example: ticks
// 0, 10, 10 fail because ticks must strictly rise.
void CheckEnvelope(const Envelope& e, const std::string& owner) {
    const int n = static_cast<int>(e.points.size());
    if (n > 12) Fail(owner + ": an envelope holds at most 12 points");
    if (n == 1) Fail(owner + ": an envelope needs at least 2 points");
    for (int i = 1; i < n; ++i)
        if (e.points[i].first <= e.points[i - 1].first) Fail(owner + ": envelope ticks must rise");
    for (const auto& p : e.points)
        if (p.second > 64) Fail(owner + ": envelope value above 64");
    // -1 means unused, so only indices at or past the point count fail; loopStart and loopEnd must
    // be set together, and in order.
    if (e.sustain >= n || e.loopStart >= n || e.loopEnd >= n || (e.loopStart >= 0) != (e.loopEnd >= 0) ||
        e.loopEnd < e.loopStart)
        Fail(owner + ": envelope sustain or loop point outside its points");
}

// Stops at the first failure. Because it runs first, the writers below can cast counts to 8 and 16
// bits without overflow.
void Check(const Module& m) {
    if (m.channels < 1 || m.channels > kMaxChannels) Fail("channel count " + std::to_string(m.channels));
    if (m.speed < 1 || m.speed > 31) Fail("speed " + std::to_string(m.speed));
    if (m.bpm < 32 || m.bpm > 255) Fail("bpm " + std::to_string(m.bpm));
    if (m.orders.empty() || m.orders.size() > kMaxOrders) Fail("order count " + std::to_string(m.orders.size()));
    // The restart position must be a valid order position.
    if (m.restart < 0 || m.restart >= static_cast<int>(m.orders.size())) Fail("restart position outside the orders");
    if (m.patterns.empty() || m.patterns.size() > 256) Fail("pattern count " + std::to_string(m.patterns.size()));
    // Orders hold 0-based pattern positions, so each must be below the pattern count.
    for (const uint8_t o : m.orders)
        if (o >= m.patterns.size()) Fail("order names missing pattern " + std::to_string(o));
    if (m.instruments.size() > kMaxInstruments) Fail("instrument count " + std::to_string(m.instruments.size()));
    for (size_t p = 0; p < m.patterns.size(); ++p) {
        const Pattern& pat = m.patterns[p];
        const std::string where = "pattern " + std::to_string(p);
        if (pat.rows < 1 || pat.rows > kMaxRows) Fail(where + ": row count " + std::to_string(pat.rows));
        // There must be exactly rows x channels cells, since PutPattern writes them all without
        // looking at the row layout.
        if (pat.channels != m.channels || pat.cells.size() != static_cast<size_t>(pat.rows) * pat.channels)
            Fail(where + ": cells do not match the module's channels");
        for (const Cell& c : pat.cells) {
            if (c.note > kKeyOff) Fail(where + ": note " + std::to_string(c.note));
            // Instrument numbers in cells are 1-based with 0 meaning none, hence > rather than >=.
            if (c.instrument > m.instruments.size()) Fail(where + ": instrument " + std::to_string(c.instrument));
        }
    }
    for (size_t i = 0; i < m.instruments.size(); ++i) {
        const Instrument& ins = m.instruments[i];
        const std::string where = "instrument " + std::to_string(i + 1);
        const Sample& s = ins.sample;
        if (s.volume > 64) Fail(where + ": volume above 64");
        // Keeps the byte length, at most twice the frame count, well within the 32-bit length
        // field.
        if (s.data.size() > 0x7FFFFFF) Fail(where + ": sample too long");
        // Loop bounds are in frames. Subtracting from data.size() only after loopStart is known to
        // fit avoids unsigned wraparound.
        if (s.loop != Loop::None &&
            (s.loopLength == 0 || s.loopStart > s.data.size() || s.loopLength > s.data.size() - s.loopStart))
            Fail(where + ": loop outside the sample");
        if (ins.fadeout > 0xFFF) Fail(where + ": fadeout above 0xFFF");
        CheckEnvelope(ins.volumeEnvelope, where);
        CheckEnvelope(ins.panningEnvelope, where);
    }
}

// Each cell becomes a flag byte with bit 7 set, whose low five bits say which of note, instrument,
// volume, effect and param follow. An empty cell therefore costs just 0x80, and a cell with all
// five nonzero costs 5 plain bytes instead of 6.
void PutPattern(Bytes& out, const Pattern& p) {
    out.U32(9);   // pattern header length
    out.U8(0);    // packing type
    out.U16(static_cast<unsigned>(p.rows));
    // The packed size is known only after the cells are written, so a zero is reserved here and
    // patched afterwards.
    const size_t sizeAt = out.Size();
    out.U16(0);   // packed size, patched below
    const size_t start = out.Size();
    for (const Cell& c : p.cells) {
        const bool full = c.note && c.instrument && c.volume && c.effect && c.param;
        if (full) {
            // All five present: the plain form is shorter than the packed one.
            out.U8(c.note);
            out.U8(c.instrument);
            out.U8(c.volume);
            out.U8(c.effect);
            out.U8(c.param);
            continue;
        }
        const unsigned flags = 0x80 | (c.note ? 1 : 0) | (c.instrument ? 2 : 0) | (c.volume ? 4 : 0) | (c.effect ? 8 : 0) |
                               (c.param ? 16 : 0);
        out.U8(flags);
        if (c.note) out.U8(c.note);
        if (c.instrument) out.U8(c.instrument);
        if (c.volume) out.U8(c.volume);
        if (c.effect) out.U8(c.effect);
        if (c.param) out.U8(c.param);
    }
    const size_t packed = out.Size() - start;
    // The size field is 16 bits.
    if (packed > 0xFFFF) Fail("pattern data too large");
    out.PatchU16(sizeAt, static_cast<unsigned>(packed));
}

// Always writes 12 (tick, value) pairs, padding unused slots with zeros, because the header has
// room for exactly 12.
void PutEnvelopePoints(Bytes& out, const Envelope& e) {
    for (size_t i = 0; i < 12; ++i) {
        out.U16(i < e.points.size() ? e.points[i].first : 0);
        out.U16(i < e.points.size() ? e.points[i].second : 0);
    }
}

// Bit 1 turns the envelope on, bit 2 enables sustain and bit 4 the loop. An envelope with no
// points writes 0 and stays off whatever its indices say.
unsigned EnvelopeFlags(const Envelope& e) {
    if (e.points.empty()) return 0;
    return 1 | (e.sustain >= 0 ? 2 : 0) | (e.loopStart >= 0 ? 4 : 0);
}

// Unused indices (-1) are stored as 0; the flag bits from EnvelopeFlags tell the player whether
// they count.
uint8_t Index(int i) { return static_cast<uint8_t>(i < 0 ? 0 : i); }

// Writes the instrument header padded to 263 bytes, one 40-byte sample header, then the sample
// data. Loop start and length are converted from frames to bytes, so a 16-bit loop of 100 frames
// at frame 50 is stored as length 200 at offset 100.
void PutInstrument(Bytes& out, const Instrument& ins) {
    constexpr uint32_t kHeaderSize = 263;
    const size_t start = out.Size();
    out.U32(kHeaderSize);
    out.Text(ins.name, 22);
    out.U8(0);    // type
    out.U16(1);   // one sample
    out.U32(40);  // sample header size
    out.Zeros(96);  // every note plays sample 0
    PutEnvelopePoints(out, ins.volumeEnvelope);
    PutEnvelopePoints(out, ins.panningEnvelope);
    out.U8(static_cast<unsigned>(ins.volumeEnvelope.points.size()));
    out.U8(static_cast<unsigned>(ins.panningEnvelope.points.size()));
    out.U8(Index(ins.volumeEnvelope.sustain));
    out.U8(Index(ins.volumeEnvelope.loopStart));
    out.U8(Index(ins.volumeEnvelope.loopEnd));
    out.U8(Index(ins.panningEnvelope.sustain));
    out.U8(Index(ins.panningEnvelope.loopStart));
    out.U8(Index(ins.panningEnvelope.loopEnd));
    out.U8(EnvelopeFlags(ins.volumeEnvelope));
    out.U8(EnvelopeFlags(ins.panningEnvelope));
    out.U8(ins.vibratoType);
    out.U8(ins.vibratoSweep);
    out.U8(ins.vibratoDepth);
    out.U8(ins.vibratoRate);
    out.U16(ins.fadeout);
    // Pads whatever the fields above did not fill up to the declared size, so the header stays 263
    // bytes as long as the fields fit.
    out.Zeros(kHeaderSize - (out.Size() - start));  // reserved

    const Sample& s = ins.sample;
    const uint32_t bytesPerFrame = s.sixteenBit ? 2 : 1;
    const bool looped = s.loop != Loop::None;
    out.U32(static_cast<uint32_t>(s.data.size()) * bytesPerFrame);
    out.U32(looped ? s.loopStart * bytesPerFrame : 0);
    out.U32(looped ? s.loopLength * bytesPerFrame : 0);
    out.U8(s.volume);
    out.U8(static_cast<uint8_t>(s.finetune));
    // The low bits carry the loop mode, and 0x10 marks 16-bit data.
    out.U8(static_cast<unsigned>(s.loop) | (s.sixteenBit ? 0x10 : 0));
    out.U8(s.panning);
    out.U8(static_cast<uint8_t>(s.relativeNote));
    out.U8(0);
    out.Text(ins.name, 22);

    // Sample data is stored as differences from the previous value, wrapping.
    if (s.sixteenBit) {
        int16_t previous = 0;
        for (const int16_t v : s.data) {
            out.U16(static_cast<uint16_t>(v - previous));
            previous = v;
        }
    } else {
        // 8-bit storage keeps only the high byte of each value, so 0x1234 becomes 0x12, and
        // differences are taken between these bytes.
        int8_t previous = 0;
        for (const int16_t v : s.data) {
            const auto high = static_cast<int8_t>(v >> 8);
            out.U8(static_cast<uint8_t>(high - previous));
            previous = high;
        }
    }
}

}  // namespace

// The header is the 17-byte tag, the 20-byte name, 0x1A, the 20-byte tracker name and version
// 1.04. The size 276 then covers the size field itself, eight 16-bit fields and the 256-byte order
// table.
std::vector<uint8_t> Serialize(const Module& m) {
    Check(m);
    Bytes out;
    out.Text("Extended Module: ", 17);
    out.Text(m.name, 20);
    out.U8(0x1A);
    out.Text("grostan-gen", 20);
    out.U16(0x0104);
    out.U32(20 + 256);  // header size from this field on
    out.U16(static_cast<unsigned>(m.orders.size()));
    out.U16(static_cast<unsigned>(m.restart));
    out.U16(static_cast<unsigned>(m.channels));
    out.U16(static_cast<unsigned>(m.patterns.size()));
    out.U16(static_cast<unsigned>(m.instruments.size()));
    out.U16(m.linearFrequencies ? 1 : 0);
    out.U16(static_cast<unsigned>(m.speed));
    out.U16(static_cast<unsigned>(m.bpm));
    // Unused order slots are zero; the order count field says how many are real.
    for (size_t i = 0; i < 256; ++i) out.U8(i < m.orders.size() ? m.orders[i] : 0);
    for (const Pattern& p : m.patterns) PutPattern(out, p);
    for (const Instrument& ins : m.instruments) PutInstrument(out, ins);
    return std::move(out.Data());
}

// Serializing before opening means a module that fails Check throws without truncating an existing
// file.
void Write(const std::string& path, const Module& module) {
    const std::vector<uint8_t> bytes = Serialize(module);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace grostan::gen::xm
