#pragma once
// Measurements gathered by grostan-bench's main.

// Mixing one second of audio with 16 voices and a playing XM track:
// CPU time divided by real time.
double MeasureMixCpuFraction();
