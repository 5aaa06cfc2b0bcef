// Sound effects and music.

#include "assets/asset_names.h"
#include "game/main_form.h"
#include "game/sprites.h"
#include "platform/system/game_folders.h"

namespace grostan {

void TMainForm::PlaySound(const std::string& name) {
    if (!GameSound.Checked) return;  // switched off: the name is not even looked up
    DXWaveList.Find(name).Play();
}

int TMainForm::CountEnemiesOfKind(int kind) {
    // Kinds 6 and 7 share one engine sound, so they count together.
    const auto matches = [kind](int k) { return (kind == 6 || kind == 7) ? (k == 6 || k == 7) : k == kind; };
    int count = 0;
    const int children = SpriteEngine.ChildCount();
    for (int i = 0; i < children; ++i)
        if (const auto* enemy = dynamic_cast<const TTerror*>(SpriteEngine.Child(i)); enemy && matches(enemy->FKind))
            ++count;
    return count;
}

void TMainForm::StopSound(const std::string& name, int kind) {
    if (name == "all")
        for (int i = 0; i < DXWaveList.Count(); ++i) DXWaveList.Item(i).Stop();
    if (name == "button_up") DXWaveList.Find("button_up").Stop();
    if (name == "technic")
        for (const char* engine : {"tank_move", "vert_move", "truc_move"}) DXWaveList.Find(engine).Stop();
    // The vehicle that is leaving is still in the engine: its sound stops only
    // when it is the last of its kind.
    if (kind != 0 && CountEnemiesOfKind(kind) == 1) DXWaveList.Find(name).Stop();
}

void TMainForm::PlayMusic(const std::string& track) {
    if (!GameMusic.Checked) return;  // a track already loaded keeps playing
    Music.LastSongOrder = 0;
    if (Music.SongHandle != 0) FMOD::SongFree(Music.SongHandle);
    Music.SongHandle = FMOD::SongLoadFromFile(DataFile(assets::MusicFile(track)).c_str());
    if (Music.SongHandle != 0) FMOD::SongPlay(Music.SongHandle);
}

void TMainForm::StopMusic() {
    if (Music.SongHandle != 0) FMOD::SongFree(Music.SongHandle);
    Music.SongHandle = 0;
}

void TMainForm::CheckMusic() {
    if (Music.SongHandle == 0) return;
    // The position is asked twice, as the game always did: a wrap that falls
    // between the two answers is missed, and the track simply plays on.
    if (FMOD::SongGetOrder(Music.SongHandle) != 0 || Music.LastSongOrder == 0) {
        Music.LastSongOrder = FMOD::SongGetOrder(Music.SongHandle);
        return;
    }
    // Back at the start after having moved on: reload the current screen's track.
    switch (FScreen) {
        case gsSplash:
        case gsMainMenu:
        case gsHelp:
        case gsOptions:
        case gsHighScores:
        case gsExitConfirm:
            PlayMusic("1");
            break;
        case gsGame:
            PlayMusic("2");
            break;
        case gsGameOver:
            PlayMusic("3");
            break;
        default:  // exit promo, advertisement, none
            break;
    }
}

}  // namespace grostan
