/*
 * Turns seconds, curves and a seeded generator into sample vectors at kRate frames per second,
 * then edits them in place. Sources return a new Signal, while envelopes, filters and level
 * changes rewrite an existing one, and MixInto, Echo and Reverb may lengthen it. Every Curve is
 * read at each frame's time in seconds, so Constant, Glide or Points can drive any pitch, cutoff
 * or gain. The only state carried between calls is the Random passed in: each draw advances it, so
 * the order of Noise, Click or Range calls decides the samples. Finish high-passes, trims and
 * normalizes, so anything mixed in after it changes the level it set.
 */
#include "sfx_dsp.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace grostan::gen::sfx {

// An xorshift state of zero would stay zero forever, so a zero seed is replaced by a fixed
// non-zero value.
Random::Random(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}

uint64_t Random::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    // Only the returned value is multiplied; the stored state stays the plain xorshift sequence.
    return state_ * 0x2545F4914F6CDD1Dull;
}

// The top 53 bits scaled by 2^-53, so the result lies in [0, 1) and is never exactly 1.
double Random::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

double Random::Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

// Rounds to the nearest frame, and zero or negative durations give no frames: 0.09 s is 3969
// frames and 0.005 s is 220.5, which rounds to 221.
size_t Frames(double seconds) { return seconds <= 0.0 ? 0 : static_cast<size_t>(std::lround(seconds * kRate)); }

double Seconds(size_t frames) { return static_cast<double>(frames) / kRate; }

Signal Silence(double seconds) { return Signal(Frames(seconds), 0.0f); }

Curve Constant(double value) {
    return [value](double) { return value; };
}

Curve Glide(double from, double to, double seconds) {
    const double ratio = to / from;
    // Exponential in time, so equal time steps multiply the value by equal ratios: Glide(180, 90,
    // 0.08) gives 180 * 0.5^0.5 ≈ 127.3 at 0.04 s, and from 0.08 s it holds 90.
    return [=](double t) { return t >= seconds ? to : from * std::pow(ratio, t / seconds); };
}

Curve Points(std::vector<std::pair<double, double>> points) {
    if (points.empty()) throw std::invalid_argument("a curve needs at least one point");
    // Points must be in ascending time. Before the first point the first value holds, and after
    // the last point the last value holds; between points the value is interpolated linearly, so
    // {{0, 0}, {0.25, 1}} gives 0.4 at 0.1 s.
    return [points = std::move(points)](double t) {
        if (t <= points.front().first) return points.front().second;
        for (size_t i = 1; i < points.size(); ++i) {
            const auto& [t1, v1] = points[i];
            if (t <= t1) {
                const auto& [t0, v0] = points[i - 1];
                // Two points at the same time make a jump, so the later value is returned with no
                // division by zero.
                return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
            }
        }
        return points.back().second;
    };
}

namespace {

// Band-limiting correction for a unit step at phase 0 of an oscillator.
double PolyBlep(double t, double dt) {
    // t is the phase in [0, 1) and dt the phase step per sample. The correction is non-zero only
    // within one step after the wrap or one step before it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Wrap(double phase) { return phase - std::floor(phase); }

}  // namespace

Signal Sine(double seconds, const Curve& freq, double phase) {
    Signal s(Frames(seconds));
    for (size_t i = 0; i < s.size(); ++i) {
        // The sample is written before the phase advances, so the first sample is sin(2π·phase).
        // Wrapping the phase to [0, 1) keeps its precision on long signals.
        s[i] = static_cast<float>(std::sin(2.0 * kPi * phase));
        phase = Wrap(phase + freq(Seconds(i)) / kRate);
    }
    return s;
}

Signal Saw(double seconds, const Curve& freq) {
    Signal s(Frames(seconds));
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Capping the step at 0.5 keeps the two correction windows in PolyBlep from overlapping
        // and limits the frequency to half the rate.
        const double dt = std::min(0.5, freq(Seconds(i)) / kRate);
        // A ramp from -1 up to 1 that falls at phase 0, so the correction is subtracted at that
        // edge.
        s[i] = static_cast<float>(2.0 * phase - 1.0 - PolyBlep(phase, dt));
        phase = Wrap(phase + dt);
    }
    return s;
}

Signal Square(double seconds, const Curve& freq, double duty) {
    Signal s(Frames(seconds));
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double dt = std::min(0.5, freq(Seconds(i)) / kRate);
        double v = phase < duty ? 1.0 : -1.0;
        v += PolyBlep(phase, dt);
        // The second correction is shifted so that the falling edge at `duty` lands at phase 0:
        // with duty 0.25, phase 0.25 becomes Wrap(1.0) = 0.
        v -= PolyBlep(Wrap(phase + 1.0 - duty), dt);
        s[i] = static_cast<float>(v);
        phase = Wrap(phase + dt);
    }
    return s;
}

Signal Noise(double seconds, Random& rng) {
    Signal s(Frames(seconds));
    for (auto& v : s) v = rng.Noise();
    return s;
}

Signal Partials(double seconds, double baseHz, const std::vector<Partial>& partials) {
    Signal s(Frames(seconds), 0.0f);
    for (const auto& p : partials) {
        const double hz = baseHz * p.ratio;
        // Anything at or above 19845 Hz is skipped, so a coin at 6500 Hz keeps its 2.13 partial at
        // 13845 Hz.
        if (hz >= kRate * 0.45) continue;  // would alias
        // A decaying phasor turned by one step per sample: a damped sine without a sin() per sample.
        const double fall = std::exp(-1.0 / (p.decay * kRate));
        const double stepRe = fall * std::cos(2.0 * kPi * hz / kRate);
        const double stepIm = fall * std::sin(2.0 * kPi * hz / kRate);
        double re = p.amplitude;
        double im = 0.0;
        for (auto& v : s) {
            v += static_cast<float>(im);
            const double nextRe = re * stepRe - im * stepIm;
            im = re * stepIm + im * stepRe;
            re = nextRe;
        }
    }
    FadeOut(s, std::min(0.005, seconds / 4.0));  // a cut-off ring would click
    return s;
}

void Decay(Signal& s, double tau, double attack) {
    // The attack lasts at least one frame. It ramps as (i + 1) / attackFrames to reach 1, and the
    // decay then starts one step below 1. With tau = 0.01 each step multiplies by exp(-1/441) ≈
    // 0.9977.
    const size_t attackFrames = std::max<size_t>(1, Frames(attack));
    const double fall = std::exp(-1.0 / (tau * kRate));
    double amp = 1.0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i < attackFrames) {
            s[i] *= static_cast<float>(static_cast<double>(i + 1) / attackFrames);
        } else {
            amp *= fall;
            s[i] *= static_cast<float>(amp);
        }
    }
    FadeOut(s, std::min(0.003, Seconds(s.size()) / 4.0));  // a cut-off tail would click
}

void Shape(Signal& s, const Curve& gain) {
    for (size_t i = 0; i < s.size(); ++i) s[i] *= static_cast<float>(gain(Seconds(i)));
}

void FadeIn(Signal& s, double seconds) {
    const size_t n = std::min(s.size(), Frames(seconds));
    // Gain i / n, so the first sample becomes zero. FadeOut mirrors this, so the last sample
    // becomes zero. Both are limited to the signal's length.
    for (size_t i = 0; i < n; ++i) s[i] *= static_cast<float>(static_cast<double>(i) / n);
}

void FadeOut(Signal& s, double seconds) {
    const size_t n = std::min(s.size(), Frames(seconds));
    for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / n);
}

namespace {

// Zero-delay-feedback state-variable filter (trapezoidal integrators).
class Svf {
public:
    Svf(Band band, double q) : band_(band), k_(1.0 / q) {}
    void Tune(double hz) {
        // The cutoff is clamped to between 10 Hz and 0.45 of the rate so that tan stays finite. k_
        // = 1/q sets the damping of both integrators.
        const double g = std::tan(kPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    float Process(float in) {
        const double v0 = in;
        const double v3 = v0 - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        // Trapezoidal integrator update: each state becomes twice the new output minus the old
        // state.
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        if (band_ == Band::Pass) return static_cast<float>(v1 * k_);  // unity gain at the centre
        // The high band is what remains of the input once the scaled band and the low band are
        // removed.
        if (band_ == Band::High) return static_cast<float>(v0 - k_ * v1 - v2);
        return static_cast<float>(v2);
    }

private:
    Band band_;
    double k_;
    double a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// A moving cutoff is re-read every few samples: far below what the ear follows.
constexpr size_t kControlFrames = 8;

}  // namespace

void Filter(Signal& s, Band band, const Curve& cutoffHz, double q) {
    Svf svf(band, q);
    for (size_t i = 0; i < s.size(); ++i) {
        // Retuning happens on frame 0 and then every eighth frame. Only the coefficients change,
        // so the integrator state carries across retunes without a jump.
        if (i % kControlFrames == 0) svf.Tune(cutoffHz(Seconds(i)));
        s[i] = svf.Process(s[i]);
    }
}

void Filter(Signal& s, Band band, double cutoffHz, double q) {
    Svf svf(band, q);
    svf.Tune(cutoffHz);
    for (auto& v : s) v = svf.Process(v);
}

void Peak(Signal& s, double hz, double gainDb, double q) {
    // a is the square root of the linear gain, so the response at hz is a² = 10^(gainDb/20). All
    // coefficients are divided by a0, so the feedback term on y[n] is 1.
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = 2.0 * kPi * hz / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha / a;
    const double b0 = (1.0 + alpha * a) / a0;
    const double b1 = -2.0 * std::cos(w) / a0;
    const double b2 = (1.0 - alpha * a) / a0;
    const double c1 = b1;
    const double c2 = (1.0 - alpha / a) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (auto& v : s) {
        const double x = v;
        const double y = b0 * x + b1 * x1 + b2 * x2 - c1 * y1 - c2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        v = static_cast<float>(y);
    }
}

void MixInto(Signal& dst, const Signal& src, double atSeconds, double gain) {
    const size_t at = Frames(atSeconds);
    // The destination only grows, filled with zeros, so a source that reaches past the end
    // lengthens it. A placement at 0.09 s starts at frame 3969.
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += static_cast<float>(src[i] * gain);
}

void Gain(Signal& s, double gain) {
    for (auto& v : s) v = static_cast<float>(v * gain);
}

void Drive(Signal& s, double amount) {
    // Small values pass almost unchanged, because tanh(x) ≈ x near zero, while large ones approach
    // ±1/amount.
    for (auto& v : s) v = static_cast<float>(std::tanh(v * amount) / amount);
}

float PeakOf(const Signal& s) {
    float peak = 0.0f;
    for (const float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

void Normalize(Signal& s, double peak) {
    const float current = PeakOf(s);
    // A fully silent signal is left as it is.
    if (current > 0.0f) Gain(s, peak / current);
}

void TrimSilence(Signal& s, float threshold) {
    size_t end = s.size();
    while (end > 0 && std::fabs(s[end - 1]) < threshold) --end;
    s.resize(std::min(s.size(), end + Frames(0.005)));
    FadeOut(s, std::min(0.005, Seconds(s.size())));
}

Signal Finish(Signal s, float quiet, QuietOf of) {
    // The 20 Hz high-pass removes any DC offset before the peak is measured. Trimming then comes
    // before normalizing, so with kPeak a quiet of 0.0015 and a peak of 0.5 trim below 0.00075.
    Filter(s, Band::High, 20.0, 0.6);
    TrimSilence(s, of == QuietOf::kPeak ? quiet * PeakOf(s) : quiet);
    Normalize(s, 0.89);
    return s;
}

void Echo(Signal& s, double delay, double feedback, double mix) {
    const size_t d = std::max<size_t>(1, Frames(delay));
    size_t repeats = 1;
    // Counts echoes until the level falls to 0.01, with at most 16. Feedback 0.3 gives levels 0.3,
    // 0.09 and 0.027, so there are 4 repeats and the signal grows by 4 delays.
    for (double level = feedback; level > 0.01 && repeats < 16; level *= feedback) ++repeats;
    const size_t dry = s.size();
    s.resize(dry + d * repeats, 0.0f);
    Signal wet(s.size(), 0.0f);
    // Each wet sample is the dry sample one delay back plus feedback times the wet one delay back.
    // The first echo therefore plays at full level before mix scales it.
    for (size_t i = d; i < s.size(); ++i) wet[i] = static_cast<float>((i - d < dry ? s[i - d] : 0.0f) + feedback * wet[i - d]);
    for (size_t i = 0; i < s.size(); ++i) s[i] += static_cast<float>(mix * wet[i]);
}

void Reverb(Signal& s, double size, double damping, double wet) {
    // A classic room: eight damped feedback combs in parallel, four allpasses in series.
    static constexpr size_t kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr size_t kAllpasses[] = {556, 441, 341, 225};
    s.resize(s.size() + Frames(size), 0.0f);
    Signal room(s.size(), 0.0f);
    for (const size_t length : kCombs) {
        // Feedback for a decay of 60 dB in `size` seconds.
        const auto feedback = static_cast<float>(std::pow(10.0, -3.0 * static_cast<double>(length) / (size * kRate)));
        // A one-pole low-pass inside each loop: damping is the share of the previous value kept,
        // so higher damping darkens the tail faster.
        const auto keep = static_cast<float>(damping);
        const float take = 1.0f - keep;
        std::vector<float> delay(length, 0.0f);
        float lowpassed = 0.0f;
        size_t at = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            const float out = delay[at];
            lowpassed = out * take + lowpassed * keep;
            // Input is scaled by 1/8 because the eight combs are summed into room.
            delay[at] = s[i] * 0.125f + lowpassed * feedback;
            if (++at == length) at = 0;
            room[i] += out;
        }
    }
    for (const size_t length : kAllpasses) {
        std::vector<float> delay(length, 0.0f);
        size_t at = 0;
        for (auto& v : room) {
            const float delayed = delay[at];
            delay[at] = v + delayed * 0.5f;
            // Allpass with gain 0.5: the output is the delayed value minus the input, and 0.5 of
            // the delayed value feeds back.
            v = delayed - v;
            if (++at == length) at = 0;
        }
    }
    // The dry signal stays at unity gain, and only the room is scaled by wet.
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(s[i] + wet * room[i]);
}

void Compress(Signal& s, double thresholdDb, double ratio, double attack, double release) {
    // The envelope follows rises with the attack coefficient and falls with the release
    // coefficient.
    const double attackCoef = std::exp(-1.0 / (attack * kRate));
    const double releaseCoef = std::exp(-1.0 / (release * kRate));
    double envelope = 0.0;
    for (auto& v : s) {
        const double level = std::fabs(v);
        const double coef = level > envelope ? attackCoef : releaseCoef;
        envelope = coef * envelope + (1.0 - coef) * level;
        const double db = 20.0 * std::log10(std::max(envelope, 1e-9));
        const double over = db - thresholdDb;
        // Above the threshold the level is cut by over·(1 − 1/ratio) dB: at −12 dB with ratio 4,
        // an envelope at −6 dB is cut by 4.5 dB. The 1e-9 floor keeps log10 finite on silence.
        if (over > 0.0) v = static_cast<float>(v * std::pow(10.0, -over * (1.0 - 1.0 / ratio) / 20.0));
    }
}

Signal Stretch(const Signal& s, double ratio) {
    if (s.size() < 2) return s;
    // The first and last samples keep their places: 100 frames at ratio 2 become 199.
    const size_t n = static_cast<size_t>(static_cast<double>(s.size() - 1) * ratio) + 1;
    Signal out(n);
    // Indices past either end repeat the edge sample, so the first and last intervals still have
    // four neighbours.
    const auto at = [&](long i) { return s[static_cast<size_t>(std::clamp<long>(i, 0, static_cast<long>(s.size()) - 1))]; };
    for (size_t i = 0; i < n; ++i) {
        const double pos = static_cast<double>(i) / ratio;
        const long i1 = static_cast<long>(pos);
        const double f = pos - static_cast<double>(i1);
        const double y0 = at(i1 - 1), y1 = at(i1), y2 = at(i1 + 1), y3 = at(i1 + 2);
        // Catmull-Rom through the four neighbours.
        const double c1 = 0.5 * (y2 - y0);
        const double c2 = y0 - 2.5 * y1 + 2.0 * y2 - 0.5 * y3;
        const double c3 = 0.5 * (y3 - y0) + 1.5 * (y1 - y2);
        out[i] = static_cast<float>(((c3 * f + c2) * f + c1) * f + y1);
    }
    return out;
}

Signal Tile(const Signal& period, size_t times) {
    Signal out;
    out.reserve(period.size() * times);
    // Zero times, or an empty period, gives an empty signal.
    for (size_t i = 0; i < times; ++i) out.insert(out.end(), period.begin(), period.end());
    return out;
}

Signal LastFrames(const Signal& s, size_t frames) {
    // Throws std::invalid_argument if more frames are asked for than the signal holds.
    if (frames > s.size()) throw std::invalid_argument("not enough frames for the loop");
    return Signal(s.end() - static_cast<long>(frames), s.end());
}

void MixWrapped(Signal& loop, const Signal& src, double atSeconds, double gain) {
    if (loop.empty()) return;
    // Both the start and every later index wrap modulo the loop length, so a sound crossing the
    // end carries on at the start. A source longer than the loop overlaps itself.
    const size_t at = Frames(atSeconds) % loop.size();
    for (size_t i = 0; i < src.size(); ++i) loop[(at + i) % loop.size()] += static_cast<float>(src[i] * gain);
}

std::vector<int16_t> ToPcm(const Signal& s) {
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Values are clamped to ±32767, so -1.0 maps to -32767, never -32768, and anything beyond
        // ±1 is clipped.
        const double v = std::clamp(static_cast<double>(s[i]) * 32767.0, -32767.0, 32767.0);
        pcm[i] = static_cast<int16_t>(std::lround(v));
    }
    return pcm;
}

}  // namespace grostan::gen::sfx
