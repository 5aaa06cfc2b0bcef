#pragma once
// Building blocks of our sound synthesis: a seeded generator, oscillators,
// filters, envelopes and effects on mono float signals at one fixed rate.
// Everything is plain arithmetic in a fixed order, so the same recipe gives
// the same bytes on every run.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace grostan::gen::sfx {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<float>;

// A value that changes over time, seconds -> value (pitch, cutoff, gain...).
using Curve = std::function<double(double)>;

// xorshift64* generator. Every sound seeds its own, so retuning one recipe
// never changes the bytes of another.
class Random {
public:
    explicit Random(uint64_t seed);
    uint64_t Next();
    double Uniform();                      // [0, 1)
    double Range(double lo, double hi);    // [lo, hi)
    float Noise() { return static_cast<float>(Range(-1.0, 1.0)); }

private:
    uint64_t state_;
};

size_t Frames(double seconds);
double Seconds(size_t frames);
Signal Silence(double seconds);

// Curves.
Curve Constant(double value);
Curve Glide(double from, double to, double seconds);    // exponential (pitch-like), then holds `to`
// A curve through (time, value) points, straight lines between them.
Curve Points(std::vector<std::pair<double, double>> points);

// Sources. Frequencies are in Hz; the saw and square are band-limited (PolyBLEP).
Signal Sine(double seconds, const Curve& freq, double phase = 0.0);
Signal Saw(double seconds, const Curve& freq);
Signal Square(double seconds, const Curve& freq, double duty = 0.5);
Signal Noise(double seconds, Random& rng);
// Sum of partials {frequency ratio, amplitude, decay time} over a base pitch:
// bells, chimes, metal. Fades out over its last milliseconds.
struct Partial {
    double ratio;
    double amplitude;
    double decay;
};
Signal Partials(double seconds, double baseHz, const std::vector<Partial>& partials);

// Envelopes, applied in place.
// Linear attack, exponential decay, and a few milliseconds of fade so the cut-off end never clicks.
void Decay(Signal& s, double tau, double attack = 0.0005);
void Shape(Signal& s, const Curve& gain);
void FadeIn(Signal& s, double seconds);
void FadeOut(Signal& s, double seconds);

// Zero-delay state-variable filter; the cutoff may move over time.
enum class Band { Low, High, Pass };
void Filter(Signal& s, Band band, const Curve& cutoffHz, double q = 0.707);
void Filter(Signal& s, Band band, double cutoffHz, double q = 0.707);
// Peaking boost or cut (dB) around a frequency.
void Peak(Signal& s, double hz, double gainDb, double q);

// Mixing and level.
void MixInto(Signal& dst, const Signal& src, double atSeconds, double gain = 1.0);
void Gain(Signal& s, double gain);
void Drive(Signal& s, double amount);          // tanh saturation, level kept at small signals
void Normalize(Signal& s, double peak);
float PeakOf(const Signal& s);
void TrimSilence(Signal& s, float threshold);  // drop the quiet tail

// The last step of every one-shot effect: no off-centre drift, the quiet tail
// trimmed, headroom left. The tail is what stays below `quiet` times the
// peak, or below `quiet` itself.
enum class QuietOf { kPeak, kFullScale };
Signal Finish(Signal s, float quiet, QuietOf of = QuietOf::kPeak);

// Effects.
void Echo(Signal& s, double delay, double feedback, double mix);   // grows the signal by its tail
void Reverb(Signal& s, double size, double damping, double wet);   // small Schroeder room, grows the tail
void Compress(Signal& s, double thresholdDb, double ratio, double attack, double release);
// Resample by ratio (2.0 doubles the length and lowers the pitch an octave), cubic interpolation.
Signal Stretch(const Signal& s, double ratio);

// Loops are built exactly periodic instead of crossfaded: noise and filters
// run over several copies of one period and only the last is kept, events are
// placed around the loop, and oscillators run whole cycles per period.
Signal Tile(const Signal& period, size_t times);
Signal LastFrames(const Signal& s, size_t frames);
void MixWrapped(Signal& loop, const Signal& src, double atSeconds, double gain = 1.0);

std::vector<int16_t> ToPcm(const Signal& s);

}  // namespace grostan::gen::sfx
