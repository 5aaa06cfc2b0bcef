#pragma once
// The sound collection (in place of the component pack's wave list) and the
// sound device it plays through.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host/audio_output.h"
#include "platform/formats/wave_file.h"

namespace grostan {

class Mixer;

class WaveNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TDXSound {
public:
    TDXSound();
    ~TDXSound();
    Mixer& GetMixer();
    // Null output: the game runs silent.
    void AttachOutput(std::unique_ptr<AudioOutput> output);
    const AudioOutput* Output() const { return output_.get(); }

private:
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<AudioOutput> output_;  // declared last: the device closes before the mixer goes
};

class TWaveCollectionItem {
public:
    TWaveCollectionItem(TDXSound& sound, std::shared_ptr<const WaveItem> wave);
    const std::string& Name() const { return wave_->name; }
    bool Looping() const { return wave_->looping; }
    const WaveItem& Wave() const { return *wave_; }
    void Play();  // looping: restart, never twice; else a new copy (oldest restarted at the limit)
    void Stop();  // every copy
    int Sounding() const;  // copies sounding now

private:
    TDXSound* sound_;
    std::shared_ptr<const WaveItem> wave_;
};

class TDXWaveList {
public:
    explicit TDXWaveList(TDXSound& sound);
    TDXWaveList(const TDXWaveList&) = delete;
    TDXWaveList& operator=(const TDXWaveList&) = delete;

    // Replaces what the list held; effects of the old list stop. A file that
    // cannot be read throws DataFileError and leaves the list as it was.
    void LoadFromFile(const std::string& path);
    TWaveCollectionItem& Find(const std::string& name);  // "Wave '%s' not found"
    int Count() const { return static_cast<int>(items_.size()); }
    TWaveCollectionItem& Item(int index) { return items_.at(static_cast<size_t>(index)); }

private:
    void StopAll();

    TDXSound& sound_;
    std::vector<TWaveCollectionItem> items_;
};

}  // namespace grostan
