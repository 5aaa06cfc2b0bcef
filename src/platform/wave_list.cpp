// Placeholder: the sound collection plays nothing until the mixer lands.
#include "platform/wave_list.h"

#include "platform/mixer.h"

namespace grostan {

// The mixer is created with the sound object and owned by it; GetMixer's reference is valid only
// while this TDXSound lives.
TDXSound::TDXSound() : mixer_(std::make_unique<Mixer>()) {}
TDXSound::~TDXSound() = default;
Mixer& TDXSound::GetMixer() { return *mixer_; }
void TDXSound::AttachOutput(std::unique_ptr<AudioOutput> output) { output_ = std::move(output); }

TWaveCollectionItem::TWaveCollectionItem(TDXSound& sound, std::shared_ptr<const WaveItem> wave)
    : sound_(sound), wave_(std::move(wave)) {}
// Playing and stopping do nothing for now.
void TWaveCollectionItem::Play() {}
void TWaveCollectionItem::Stop() {}

TDXWaveList::TDXWaveList(TDXSound& sound) : sound_(sound) {}

void TDXWaveList::LoadFromFile(const std::string& path) {
    // The old items are cleared before reading, so a read that throws leaves the list empty.
    items_.clear();
    for (auto& w : ReadWaveFile(path)) items_.emplace_back(sound_, std::make_shared<const WaveItem>(std::move(w)));
}

TWaveCollectionItem& TDXWaveList::Find(const std::string& name) {
    // The first item whose Name() equals name wins. No match throws WaveNotFound.
    for (auto& it : items_)
        if (it.Name() == name) return it;
    throw WaveNotFound("Wave '" + name + "' not found");
}

}  // namespace grostan
