// The switch commands: pause, full screen, sound, music and the leave-game question.

#include "game/main_form.h"
#include "game/sprites.h"

namespace grostan {

// Pause works only in play, and not while the leave-game question or the level intro is up. It
// flips the level timer rather than setting it, so timer and switch change together. With frames
// suspended only the caption changes; no sound plays and no sprite is added or removed.
void TMainForm::GamePauseClick() {
    if (FScreen != gsGame || GameMainExit.Checked || Play.LevelIntro) return;
    GamePause.Checked = !GamePause.Checked;
    TimerLevel.SetEnabled(!TimerLevel.Enabled());
    if (GamePause.Checked) {
        SetCaption(kCaptionPaused);
        if (!Shell.FramesSuspended) {
            PlaySound("pause");
            NewSprite<TPauseWord>(&SpriteEngine, Input.Touch);
        }
    } else {
        SetCaption(kCaption);
        if (!Shell.FramesSuspended) {
            PlaySound("after_pause");
            KillAllOf<TMenuGame>(SpriteEngine);
        }
    }
}

// Refused while paused. During the level intro the level timer is left as it is. Closing the
// question removes both TMenu and TMenuGame sprites.
void TMainForm::GameMainExitClick() {
    if (FScreen != gsGame || GamePause.Checked) return;
    GameMainExit.Checked = !GameMainExit.Checked;
    if (!Play.LevelIntro) TimerLevel.SetEnabled(!TimerLevel.Enabled());
    if (GameMainExit.Checked) {
        SetCaption(kCaptionPaused);
        PlaySound("pause");
        NewSprite<TMainExit>(&SpriteEngine);
    } else {
        SetCaption(kCaption);
        PlaySound("after_pause");
        KillAllOf<TMenu>(SpriteEngine);
        KillAllOf<TMenuGame>(SpriteEngine);
    }
}

// Rebuilds the surface at 800x600, 16 bits: finalise, switch the mode, initialise again. The
// window placement is saved only when going from window to full screen and restored only when
// leaving full screen.
void TMainForm::GameFullScreenClick() {
    fullScreenToSave_.reset();  // the player's own choice is saved
    GameFullScreen.Checked = !GameFullScreen.Checked;
    GamegoEdit.Checked = false;
    DXDraw.Finalize();
    if (GameFullScreen.Checked) {
        if (!DXDraw.FullScreen) savedPlacement_ = HostWindow.Placement();
        DXDraw.FullScreen = true;
    } else {
        if (DXDraw.FullScreen) HostWindow.SetPlacement(savedPlacement_);
        DXDraw.FullScreen = false;
    }
    DXDraw.DisplayWidth = 800;
    DXDraw.DisplayHeight = 600;
    DXDraw.DisplayBitCount = 16;
    try {
        DXDraw.Initialize();
    } catch (const DisplayModeError& e) {
        // Report it, then fall back to the window so the game keeps a surface to draw on.
        Application.ShowMessage(e.what());
        GameFullScreen.Checked = false;
        DXDraw.FullScreen = false;
        HostWindow.SetPlacement(savedPlacement_);
        DXDraw.Initialize();
    }
    if (!GameFullScreen.Checked) HostWindow.SetWindowState(TWindowState::kNormal);
}

void TMainForm::GameSoundClick() { GameSound.Checked = !GameSound.Checked; }

void TMainForm::GameMusicClick() { GameMusic.Checked = !GameMusic.Checked; }

}  // namespace grostan
