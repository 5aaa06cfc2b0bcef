#pragma once
// Writer of FastTracker 2 extended modules (.xm, version 1.04): the header,
// packed patterns, and instruments of one sample each with optional volume
// and panning envelopes and delta-encoded 8- or 16-bit sample data.

#include <cstdint>
#include <string>
#include <vector>

namespace grostan::gen::xm {

inline constexpr int kMaxChannels = 32;
inline constexpr int kMaxRows = 256;
inline constexpr int kMaxOrders = 256;
inline constexpr int kMaxInstruments = 128;
inline constexpr uint8_t kKeyOff = 97;  // note value that releases the playing note

// Note numbers: 1 is C-0, 49 is C-4 (middle C), 96 is B-7.
constexpr uint8_t Note(int octave, int semitone) { return static_cast<uint8_t>(1 + octave * 12 + semitone); }

// One cell of a pattern. Zero means empty in every field.
struct Cell {
    uint8_t note = 0;        // 1..96, kKeyOff, 0 none
    uint8_t instrument = 0;  // 1-based, 0 none
    uint8_t volume = 0;      // volume column byte: 0x10 + 0..64 sets the volume, 0 none
    uint8_t effect = 0;
    uint8_t param = 0;

    bool Empty() const { return note == 0 && instrument == 0 && volume == 0 && effect == 0 && param == 0; }
};

inline constexpr uint8_t Volume(int level) { return static_cast<uint8_t>(0x10 + (level < 0 ? 0 : level > 64 ? 64 : level)); }

struct Pattern {
    int rows = 64;
    int channels = 0;
    std::vector<Cell> cells;  // row-major: rows x channels

    Pattern() = default;
    Pattern(int rows, int channels);
    Cell& At(int row, int channel);
    const Cell& At(int row, int channel) const;
};

// Envelope points are (tick, value 0..64); sustain and loop are point
// indices, -1 when unused. An envelope with no points is off.
struct Envelope {
    std::vector<std::pair<uint16_t, uint16_t>> points;
    int sustain = -1;
    int loopStart = -1;
    int loopEnd = -1;
};

enum class Loop : uint8_t { kNone = 0, kForward = 1, kPingPong = 2 };

struct Sample {
    std::vector<int16_t> data;  // always given at 16-bit resolution
    bool sixteenBit = true;     // false stores only the high byte (half the size)
    Loop loop = Loop::kNone;
    uint32_t loopStart = 0;     // in sample frames
    uint32_t loopLength = 0;
    uint8_t volume = 64;        // 0..64
    int8_t finetune = 0;        // 1/128 of a semitone
    uint8_t panning = 128;      // 0 left .. 255 right
    int8_t relativeNote = 0;    // semitones added to every note
};

struct Instrument {
    std::string name;
    Sample sample;
    Envelope volumeEnvelope;
    Envelope panningEnvelope;
    uint16_t fadeout = 0;       // volume fade after key-off, 0..0xFFF
    uint8_t vibratoType = 0;    // automatic vibrato: 0 sine, 1 square, 2 ramp down, 3 ramp up
    uint8_t vibratoSweep = 0;
    uint8_t vibratoDepth = 0;
    uint8_t vibratoRate = 0;
};

struct Module {
    std::string name;
    int channels = 8;
    int speed = 6;     // ticks per row
    int bpm = 125;     // ticks are 2.5 / bpm seconds
    int restart = 0;   // order position the song wraps to
    bool linearFrequencies = true;
    std::vector<uint8_t> orders;  // pattern index per position
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
};

// Tunes a sample so that note C-4 sounds at middle C (261.63 Hz) when the
// sample, played at `sampleRate`, has pitch `pitchHz`. For unpitched sounds
// pass pitchHz = 261.63 to play them at their own rate on C-4.
void Tune(Sample& sample, double sampleRate, double pitchHz);

// Throws std::invalid_argument naming the first thing out of range.
std::vector<uint8_t> Serialize(const Module& module);
// Throws std::runtime_error when the file cannot be written.
void Write(const std::string& path, const Module& module);

}  // namespace grostan::gen::xm
