#pragma once
// Measurements gathered by grostan-bench's main.

#include <cstdint>

// Mixing one second of audio with 16 voices and a playing XM track:
// CPU time divided by real time.
double MeasureMixCpuFraction();

// A bot game of the given length on the headless host, drawing on, from the
// game folder: frame ticks per second of CPU time; negative when the game
// could not run.
double MeasureHeadlessFramesPerSecond(uint32_t frames);
