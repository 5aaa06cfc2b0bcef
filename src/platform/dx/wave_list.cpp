/*
 * Holds the game's sounds as items, each sharing one immutable wave and playing it through the
 * mixer owned by a TDXSound. Loading a file maps its waves, then stops and drops the old items
 * before building one item per wave in file order. Lookups by name compare with SameTextCp1251 and
 * throw WaveNotFound when nothing matches.
 */
#include "platform/dx/wave_list.h"

#include "platform/audio/mixer.h"
#include "platform/text/text.h"

namespace grostan {

TDXSound::TDXSound() : mixer_(std::make_unique<Mixer>()) {}
TDXSound::~TDXSound() = default;
Mixer& TDXSound::GetMixer() { return *mixer_; }
void TDXSound::AttachOutput(std::unique_ptr<AudioOutput> output) { output_ = std::move(output); }

TWaveCollectionItem::TWaveCollectionItem(TDXSound& sound, std::shared_ptr<const WaveItem> wave)
    : sound_(&sound), wave_(std::move(wave)) {}

void TWaveCollectionItem::Play() { sound_->GetMixer().Play(wave_); }
void TWaveCollectionItem::Stop() { sound_->GetMixer().Stop(wave_.get()); }
int TWaveCollectionItem::Sounding() const { return sound_->GetMixer().Sounding(wave_.get()); }

TDXWaveList::TDXWaveList(TDXSound& sound) : sound_(sound) {}

void TDXWaveList::StopAll() {
    for (auto& it : items_) it.Stop();
}

void TDXWaveList::LoadFromFile(const std::string& path) {
    // Mapping comes first, so a file that fails to load throws before the current items are
    // stopped or cleared.
    std::vector<WaveItem> waves = MapWaveFile(path);  // samples stay in the mapped file
    // Stopping runs before clear(), so each old effect is silenced while its item can still reach
    // the mixer.
    StopAll();
    items_.clear();
    items_.reserve(waves.size());
    for (auto& w : waves) items_.emplace_back(sound_, std::make_shared<const WaveItem>(std::move(w)));
}

TWaveCollectionItem& TDXWaveList::Find(const std::string& name) {
    // The first match wins; with duplicate names, later items cannot be reached by name, only by
    // index.
    for (auto& it : items_)
        if (SameTextCp1251(it.Name(), name)) return it;
    // Only the message is converted to UTF-8; the comparison itself stays in Windows-1251 bytes.
    throw WaveNotFound("Wave '" + Cp1251ToUtf8(name) + "' not found");
}

}  // namespace grostan
