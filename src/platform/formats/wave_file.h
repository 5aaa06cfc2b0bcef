#pragma once
// "Data/Music.dxw": the sound collection file. Reader and writer live
// together here; the layout is described in docs/music-dxw.md.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace grostan {

struct WaveItem {
    std::string name;           // Windows-1251 bytes, looked up ignoring case
    int channels = 1;           // 1 or 2
    int sampleRate = 44100;     // rate the samples were recorded at
    std::vector<int16_t> samples;  // interleaved 16-bit PCM made in memory (generator, tools, tests)
    // Or the samples read in place from the mapped collection file, which
    // `mapping` keeps open as long as the item (and any voice playing it) lives.
    std::span<const int16_t> mapped;
    std::shared_ptr<const void> mapping;
    bool looping = false;
    int frequency = 0;          // playback rate in Hz; 0 plays at sampleRate
    int pan = 0;                // -100 (left) .. 100 (right)
    int volume = 100;           // 0 .. 100 percent
    int maxCopies = 4;          // copies that may sound at once (at least 1)

    std::span<const int16_t> Samples() const { return mapping ? mapped : std::span<const int16_t>(samples); }
    size_t Frames() const { return channels > 0 ? Samples().size() / static_cast<size_t>(channels) : 0; }
};

// Every sound of the file read in place: each item's samples stay in the
// mapping. Checks the whole file (header, index, checksum) without copying.
std::vector<WaveItem> MapWaveFile(const std::string& path);

// Copies for callers that keep or change the samples.
std::vector<WaveItem> ReadWaveFile(const std::string& path);
std::vector<WaveItem> ParseWaveFile(const std::string& name, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> SerializeWaveFile(const std::vector<WaveItem>& items);
void WriteWaveFile(const std::string& path, const std::vector<WaveItem>& items);

}  // namespace grostan
