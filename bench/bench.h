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
