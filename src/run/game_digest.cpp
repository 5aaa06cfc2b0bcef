#include "run/game_digest.h"

#include <cmath>
#include <cstdio>
#include <type_traits>
#include <typeinfo>

#include "game/main_form.h"
#include "run/each_member.h"

namespace grostan {

namespace {

// Positions to 1/1024 pixel: exact for the game's own steps, and deaf to a
// last-bit difference in how a compiler orders one calculation.
int64_t Fixed(double value) { return std::llround(value * 1024.0); }

void Sprites(Fnv1a64& h, const TSprite& parent) {
    h.Number(parent.ChildCount());
    for (int i = 0; i < parent.ChildCount(); ++i) {
        const TSprite& s = *parent.Child(i);
        h.Text(typeid(s).name());
        h.Number(Fixed(s.X));
        h.Number(Fixed(s.Y));
        h.Number(s.Z());
        h.Number(s.Width);
        h.Number(s.Height);
        h.Number((s.IsDead ? 1 : 0) | (s.Visible ? 2 : 0) | (s.CanMove ? 4 : 0) | (s.CanCollide ? 8 : 0));
        if (const auto* image = dynamic_cast<const TImageSprite*>(&s)) {
            h.Text(image->Image ? image->Image->Name() : std::string());
            h.Number(image->FrameIndex());
            h.Number(Fixed(image->AnimFrame));
        }
        Sprites(h, s);
    }
}

void Timers(Fnv1a64& h, const TMainForm& f) {
    for (const TTimer* t : {&f.Timer1, &f.TimerLevel, &f.Timer2, &f.Timer3, &f.sharetimer, &f.WaitGraphicsTimer,
                            &f.ReklamaTimer, &f.delaytime1, &f.TimerShowReklama}) {
        h.Number(t->Enabled());
        h.Number(t->Interval());
        h.Number(t->Enabled() ? static_cast<int64_t>(t->DueAt()) : 0);
    }
}

void Switches(Fnv1a64& h, const TMainForm& f) {
    for (const TMenuItem* item : {&f.GamePause, &f.GameFullScreen, &f.GameSound, &f.GameMusic, &f.GameMainExit,
                                  &f.GameEnterName, &f.GameSendResult, &f.GamegoEdit, &f.GameClearHighScore})
        h.Number(item->Checked);
}

// One rule per kind of member. A member of another kind stops the build here
// until it gets its rule, rather than going unhashed.
struct MemberHash {
    Fnv1a64& h;
    template <class T>
    void operator()(const T& value) const {
        if constexpr (std::is_same_v<T, double>)
            h.Number(Fixed(value));
        else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
            h.Number(static_cast<int64_t>(value));
        else if constexpr (std::is_pointer_v<T>)
            h.Number(value != nullptr);  // the address itself differs from run to run
        else
            static_assert(sizeof(T) == 0, "the replay digest has no rule for this kind of member");
    }
};

void FormState(Fnv1a64& h, const TMainForm& f) {
    for (const int64_t v : {int64_t{f.FScreen}, int64_t{f.FNextScreen}, int64_t{f.FLevel}, int64_t{f.FScene},
                            int64_t{f.FScore}, int64_t{f.FLives}, int64_t{f.FHealth}, int64_t{f.FSoldiersAlive},
                            int64_t{f.FVehiclesAlive}, static_cast<int64_t>(f.FAdKind), Fixed(f.FAdCredit),
                            int64_t{f.Rand.RandSeed}})
        h.Number(v);
    for (const std::string* text : {&f.FAddText, &f.FPlayerName, &f.Edit1.Text, &f.Edit2.Text, &f.Caption()})
        h.Text(*text);
    for (const TLocal_HighScores& row : f.HighScores) {
        h.Text(row.Name);
        h.Number(row.Score);
    }
    // The game unit's variables, whole: a member added to one of them is
    // hashed without being listed. Music (it follows the audio device),
    // Input (it follows the recorded events) and ThisRun (how the run meets
    // the world, not where the game stands) stay out.
    const MemberHash hash{h};
    ForEachMember(f.Shell, hash);
    ForEachMember(f.Menus, hash);
    ForEachMember(f.Play, hash);
    ForEachMember(f.Ads, hash);
}

}  // namespace

void Fnv1a64::Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash_ ^= p[i];
        hash_ *= 1099511628211ull;
    }
}

void Fnv1a64::Text(const std::string& text) {
    Number(static_cast<int64_t>(text.size()));
    Bytes(text.data(), text.size());
}

void Fnv1a64::Number(int64_t value) {
    // Little-endian bytes whatever the machine.
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(static_cast<uint64_t>(value) >> (8 * i));
    Bytes(bytes, sizeof bytes);
}

const char* ScreenName(TGameScreen screen) {
    switch (screen) {
        case gsNone: return "none";
        case gsSplash: return "gsSplash";
        case gsMainMenu: return "gsMainMenu";
        case gsGame: return "gsGame";
        case gsHelp: return "gsHelp";
        case gsOptions: return "gsOptions";
        case gsHighScores: return "gsHighScores";
        case gsExitConfirm: return "gsExitConfirm";
        case gsExitPromo: return "gsExitPromo";
        case gsGameOver: return "gsGameOver";
        case gsAdvert: return "gsAdvert";
    }
    return "unknown";
}

uint64_t GameStateDigest(const TMainForm& form) {
    Fnv1a64 h;
    FormState(h, form);
    Switches(h, form);
    Timers(h, form);
    Sprites(h, form.SpriteEngine);
    return h.Value();
}

std::string SummaryLine(const TMainForm& form, uint32_t frames) {
    char line[200];
    std::snprintf(line, sizeof line, "frames=%u score=%d level=%d lives=%d screen=%s state=%016llx", frames,
                  form.FScore, form.FLevel, form.FLives, ScreenName(form.FScreen),
                  static_cast<unsigned long long>(GameStateDigest(form)));
    return line;
}

}  // namespace grostan
