/*
 * Drives the game from inside a headless run. After each frame tick BotPlayer reads the form's
 * current screen and state, picks an action with its own PascalRandom, and turns it into mouse and
 * key events queued on the host at slightly later virtual times. Frame is the one entry point: it
 * idles for wait_ frames between actions, then hands the game screen to Play and the score entry
 * to GameOver. Post keeps event times from going backwards, so a click's move, press and release
 * arrive in that order. LateHost adds random late wake-ups to the host's waits.
 */
#include "run/bot_player.h"

#include <algorithm>
#include <vector>

#include "game/bonuses.h"
#include "game/enemies.h"
#include "assets/layout.h"
#include "game/main_form.h"
#include "game/sprites.h"

namespace grostan {

namespace {

using namespace layout;

// "бот", then a digit: letters the name field takes.
constexpr unsigned char kName[] = {0xE1, 0xEE, 0xF2};

// Integer centre of a hot rectangle: X1=100, X2=201 gives 150, which is inside the rectangle.
int CenterX(const HotRect& r) { return (r.X1 + r.X2) / 2; }
int CenterY(const HotRect& r) { return (r.Y1 + r.Y2) / 2; }

}  // namespace

// The seed is mixed with a constant, so the same seed given to a LateHost and a BotPlayer does not
// make them draw the same numbers.
LateHost::LateHost(uint64_t startMs, uint32_t seed) : HeadlessHost(startMs) { rand_.RandSeed = seed ^ 0x5EEDu; }

void LateHost::WaitEvent(uint64_t timeoutMs) {
    HeadlessHost::WaitEvent(timeoutMs);
    // One wait in four (Random(4)==0) is followed by a delay of 1 to 3 ms, since Random(3) gives 0
    // to 2.
    if (rand_.Random(4) == 0) Delay(1 + rand_.Random(3));
}

BotPlayer::BotPlayer(TMainForm& form, HeadlessHost& host, uint32_t seed) : form_(form), host_(host) {
    rand_.RandSeed = seed;
}

void BotPlayer::Post(HostEvent e) {
    // Spread over the frame, in order.
    const uint64_t at = std::max(host_.NowMs() + 1 + rand_.Random(20), lastPostAt_);
    lastPostAt_ = at;
    host_.Post(e, at);
}

void BotPlayer::Move(int x, int y) {
    HostEvent e;
    e.type = HostEvent::Type::MouseMove;
    e.x = x;
    e.y = y;
    Post(e);
}

void BotPlayer::Click(int x, int y) {
    Move(x, y);
    HostEvent e;
    e.type = HostEvent::Type::MouseDown;
    // One click in eight uses the right button; during the press the shift state marks only that
    // button as held.
    e.button = Chance(8) ? TMouseButton::mbRight : TMouseButton::mbLeft;
    e.x = x;
    e.y = y;
    e.shift.Left = e.button == TMouseButton::mbLeft;
    e.shift.Right = !e.shift.Left;
    Post(e);
    e.type = HostEvent::Type::MouseUp;
    // The release carries no held buttons.
    e.shift = TShiftState{};
    Post(e);
}

void BotPlayer::Key(uint16_t key) {
    HostEvent e;
    e.type = HostEvent::Type::KeyDown;
    e.key = key;
    Post(e);
}

void BotPlayer::Type(unsigned char ch) {
    HostEvent e;
    e.type = HostEvent::Type::KeyPress;
    e.ch = ch;
    Post(e);
}

void BotPlayer::Frame() {
    if (wait_ > 0) {
        --wait_;
        return;
    }
    // After acting, the bot idles 3 to 12 frames; Play and GameOver may set another wait.
    wait_ = 3 + rand_.Random(10);
    switch (form_.FScreen) {
        case gsMainMenu:
            typed_ = 0;
            if (Chance(6))
                Click(CenterX(kMenuHelp), CenterY(kMenuHelp));
            else
                Click(CenterX(kMenuStart), CenterY(kMenuStart));
            break;
        case gsHighScores: Click(CenterX(kHighScoreBack), CenterY(kHighScoreBack)); break;
        case gsHelp:
        case gsOptions:
        case gsExitConfirm: Key(kKeyEsc); break;
        case gsAdvert: Key(kKeyEnter); break;
        case gsGame: Play(); break;
        case gsGameOver: GameOver(); break;
        default: break;  // the splash moves on by itself
    }
}

void BotPlayer::Play() {
    if (form_.GameMainExit.Checked) {
        Click(CenterX(kMainExitNo), CenterY(kMainExitNo));
        return;
    }
    if (form_.GamePause.Checked) {
        // While paused, holdPause_ counts down one per frame, with wait_ forced to 0 so that no
        // frame is skipped; at zero, P resumes the game.
        if (holdPause_ > 0) {
            wait_ = 0;
            --holdPause_;
            return;
        }
        Key(kKeyP);
        return;
    }
    if (form_.Play.LevelIntro) {
        // During the level intro the pointer only wanders within 100..699 by 100..499.
        Move(100 + rand_.Random(600), 100 + rand_.Random(400));
        return;
    }
    // Before shooting the bot tries three rare choices in turn: pausing one time in 120, Esc one
    // time in 150, and looking away one time in 30.
    if (Chance(120)) {
        holdPause_ = 30 + rand_.Random(60);
        Key(kKeyP);
        return;
    }
    if (Chance(150)) {
        // After Esc it waits 20 to 59 frames; the leave-game question is then answered no at the
        // top of Play.
        wait_ = 20 + rand_.Random(40);
        Key(kKeyEsc);
        return;
    }
    if (Chance(30)) {  // looks away for a while; enemies get their shots in
        wait_ = 60 + rand_.Random(300);
        return;
    }
    wait_ = rand_.Random(6);
    AimAndShoot();
}

void BotPlayer::AimAndShoot() {
    // Only live TTerror and TBonus children of the engine are aimed at.
    std::vector<const TImageSprite*> targets;
    const TSpriteEngine& engine = form_.SpriteEngine;
    for (int i = 0; i < engine.ChildCount(); ++i) {
        const TSprite* s = engine.Child(i);
        if (s->IsDead) continue;
        if (dynamic_cast<const TTerror*>(s) || dynamic_cast<const TBonus*>(s))
            targets.push_back(static_cast<const TImageSprite*>(s));
    }
    // With no target, a random spot in 50..749 by 150..549 is clicked.
    int x = 50 + rand_.Random(700), y = 150 + rand_.Random(400);
    if (!targets.empty()) {
        const TImageSprite& t = *targets[static_cast<size_t>(rand_.Random(static_cast<int>(targets.size())))];
        x = static_cast<int>(t.WorldX()) + t.Width / 2;
        y = static_cast<int>(t.WorldY()) + t.Height / 2;
        if (Chance(4)) {  // a miss
            // Random(121)-60 moves the shot by -60 to 60 pixels each way; the clamp below keeps
            // the click on screen.
            x += rand_.Random(121) - 60;
            y += rand_.Random(121) - 60;
        }
    }
    Click(std::clamp(x, 0, kScreenWidth - 1), std::clamp(y, 0, kScreenHeight - 1));
}

void BotPlayer::GameOver() {
    if (form_.Timer1.Enabled()) return;  // the game-over delay
    // A score not above the tenth row, HighScores[9], gets no entry, so Esc leaves the screen.
    if (form_.FScore <= form_.HighScores[9].Score) {
        Key(kKeyEsc);
        return;
    }
    if (!form_.GameEnterName.Checked) return;
    // Nothing is sent anywhere from an unattended game.
    if (form_.GameSendResult.Checked) return Click(CenterX(kSendMark), CenterY(kSendMark));
    if (!form_.GamegoEdit.Checked) return Click(CenterX(kNameField), CenterY(kNameField));
    // While the name is typed, one key is sent every other frame.
    wait_ = 1;
    // Before the first letter, an old name is erased one Backspace per action until the field is
    // empty.
    if (typed_ == 0 && !form_.Edit2.Text.empty()) return Key(kKeyBackspace);
    if (typed_ < 3) return Type(kName[typed_++]);
    // The comma expression raises typed_ to 4, then draws the digit 0 to 9; with typed_ at 4 the
    // next call presses Enter.
    if (typed_ == 3) return Type(static_cast<unsigned char>('0' + (typed_++, rand_.Random(10))));
    Key(kKeyEnter);
}

}  // namespace grostan
