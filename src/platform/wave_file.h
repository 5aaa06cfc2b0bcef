#pragma once
// "Data/Music.dxw": the sound collection file. Reader and writer live
// together here; the layout is described in docs/music-dxw.md.

#include <cstdint>
#include <string>
#include <vector>

namespace grostan {

struct WaveItem {
    std::string name;           // Windows-1251 bytes, looked up ignoring case
    int channels = 1;           // 1 or 2
    int sampleRate = 44100;     // rate the samples were recorded at
    std::vector<int16_t> samples;  // interleaved 16-bit PCM
    bool looping = false;
    int frequency = 0;          // playback rate in Hz; 0 plays at sampleRate
    int pan = 0;                // -100 (left) .. 100 (right)
    int volume = 100;           // 0 .. 100 percent
    int maxCopies = 4;          // copies that may sound at once (at least 1)

    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

std::vector<WaveItem> ReadWaveFile(const std::string& path);
std::vector<WaveItem> ParseWaveFile(const std::string& name, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> SerializeWaveFile(const std::vector<WaveItem>& items);
void WriteWaveFile(const std::string& path, const std::vector<WaveItem>& items);

}  // namespace grostan
