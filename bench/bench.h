#pragma once
// Measurements gathered by grostan-bench's main.

#include <cstdint>

// Mixing one second of audio with 16 voices and a playing XM track:
// CPU time divided by real time.
double MeasureMixCpuFraction();

// The game's own mix over `gameMs` of busy play, rendered offline from the
// collections in the data folder; `rendered` is false when they are missing.
struct MixFigures {
    bool rendered = false;
    unsigned long long clippedSamples = 0;  // samples the output stage clamped to 16 bits
    double peakDbfs = 0.0;
    double loudnessLufs = 0.0;              // integrated
    double effectsSpreadDb = 0.0;           // loudest minus quietest effect, as played
    double cpuFraction = 0.0;               // mixing time over audio time
};
MixFigures MeasureBusyMix(uint64_t gameMs);

// A bot game of the given length on the headless host, drawing on, from the
// game folder: frame ticks per second of CPU time; negative when the game
// could not run.
double MeasureHeadlessFramesPerSecond(uint32_t frames);

#include "platform/pixels/surface.h"

namespace grostan::bench {

// Converting, uploading and presenting one 800 x 600 frame through the SDL
// host (dummy video driver, software renderer): a frame that changed, and one
// equal to the frame on the window (skipped). `measured` is false without SDL.
struct PresentFigures {
    bool measured = false;
    double changingMs = 0.0;
    double stillMs = 0.0;
};
PresentFigures MeasurePresent(const Surface& busy);

}  // namespace grostan::bench
