/*
 * Builds and keeps full a busy battle by driving the game's own form on a headless host. The
 * constructor creates the form, mutes sound and music, enters the game screen, advances one level
 * from 7 and ends the intro with a single timer tick before the first top-up. TopUp counts the
 * live sprites of each kind under the sprite engine and adds soldiers, vehicles, bonuses, a plane,
 * a rocket, explosions, a hit mark and a falling soldier until each quota is met. Frame runs one
 * tick and advances frames_, which seeds every placement, so calling TopUp before each Frame
 * varies positions from frame to frame.
 */
#include "busy_level.h"

#include "assets/asset_names.h"
#include "game/bonuses.h"
#include "game/enemies.h"
#include "assets/layout.h"
#include "game/shooting.h"

namespace grostan::bench {

BusyLevel::BusyLevel() {
    form.Create();
    form.GameSound.Checked = false;
    form.GameMusic.Checked = false;
    form.SetScreen(gsGame);
    form.FLevel = 7;
    form.NextLevel();  // level 8: its scene, soldier and vehicle limits and spawn chance
    form.Timer1Timer();  // the intro ends: gun, crosshair, level clock
    TopUp();
}

template <class T>
int BusyLevel::Count() const {
    int n = 0;
    const TSprite& root = form.SpriteEngine;
    // Only direct children of the engine are counted, and sprites flagged dead but not yet swept
    // are skipped, so TopUp replaces them before the next tick.
    for (int i = 0; i < root.ChildCount(); ++i)
        if (const auto* s = dynamic_cast<const T*>(root.Child(i)); s && !s->IsDead) ++n;
    return n;
}

void BusyLevel::AddSoldier(int n) {
    // Spread over the ground band as the spawner places them, near and far.
    const int kind = n % 4 + 1;
    // The feet line spans kSoldierFeetMin plus 0 to 109; offsets up to 55 are drawn at 1.5, e.g. n
    // = 1 gives 37 and scale 1.5, n = 2 gives 74 and scale 1.0.
    const int feet = layout::kSoldierFeetMin + (n * 37) % 110;
    const double scale = feet - layout::kSoldierFeetMin <= 55 ? 1.5 : 1.0;
    const int height = form.ImageList.FindPicture(assets::EnemyPicture(kind, "_move")).PatternHeight();
    // x runs from 190 to 609; the top is feet minus height/scale, e.g. a pattern 80 high at scale
    // 1.5 starts 53 above the feet.
    NewSprite<TTerror1>(&form.SpriteEngine, kind, scale, 190.0 + (n * 131) % 420, feet - height / scale, feet);
}

void BusyLevel::AddVehicle(int kind, int n) {
    const TPictureCollectionItem& move = form.ImageList.FindPicture(assets::EnemyPicture(kind, "_move"));
    if (kind == 8) {
        const int top = layout::kFlyerTopMin + (n * 29) % 100;
        // x is kept between 0 and 799 minus the pattern width, so the flyer starts wholly inside
        // the 800-wide screen.
        NewSprite<TTerror_Vert>(&form.SpriteEngine, 8, 1.0, (n * 173) % (800 - move.PatternWidth()), top,
                                top + move.PatternHeight());
        return;
    }
    const int bottom = layout::kVehicleBottomMin + (n * 23) % 60;
    // x ranges from -100 to 599, so some vehicles start partly off the left edge.
    NewSprite<TTerror2>(&form.SpriteEngine, kind, 1.0, (n * 211) % 700 - 100.0, bottom - move.PatternHeight(), bottom);
}

void BusyLevel::TopUp() {
    TSprite* root = &form.SpriteEngine;
    // The spawner lets one more in while the count is at its limit.
    for (int n = Count<TTerror1>(); n <= form.Play.MaxSoldiers; ++n) AddSoldier(n + frames_);
    if (Count<TTerror_Vert>() == 0) AddVehicle(8, frames_);
    // Starting from count + 1 fills vehicles to exactly the limit: limit 3 with 1 alive adds n = 2
    // and 3; kinds cycle through 5, 6 and 7.
    for (int n = Count<TTerror2>() + 1; n <= form.Play.MaxVehicles; ++n) AddVehicle(5 + (n + frames_) % 3, n + frames_);
    static const char* const kBonusKinds = "MLDAOCB";
    for (int n = Count<TBonus>(); n < 4; ++n) {
        const double x = 120 + ((frames_ + n) * 97) % 560;
        const double y = 420 - ((frames_ + n) * 41) % 200;
        const int z = static_cast<int>(y) + 40;
        // (frames_ + n) % 7 indexes the seven letters; 'B' falls to the default case.
        switch (kBonusKinds[(frames_ + n) % 7]) {
            case 'M': NewSprite<Med>(root, x, y, z); break;
            case 'L': NewSprite<Life>(root, x, y, z); break;
            case 'D': NewSprite<Dollar>(root, x, y, z); break;
            case 'A': NewSprite<Artobstrel>(root, x, y, z); break;
            case 'O': NewSprite<Ocher>(root, x, y, z); break;
            case 'C': NewSprite<Cherep>(root, x, y, z); break;
            default: NewSprite<Bomb>(root, x, y, z); break;
        }
    }
    // A plane crossing (planes that flew off stay until the scene goes, as in play).
    bool planeOnScreen = false;
    // A plane counts only while X is between -Width and 800, both exclusive.
    for (int i = 0; i < root->ChildCount(); ++i)
        if (const auto* p = dynamic_cast<const Plane*>(root->Child(i)); p && p->X > -p->Width && p->X < 800)
            planeOnScreen = true;
    if (!planeOnScreen) NewSprite<Plane>(root, 65 + frames_ % 20);
    if (Count<Roket_>() == 0) NewSprite<Roket_>(root, 200 + frames_ % 400, 90, frames_ % 2 == 0);
    // Explosions, a hit mark and a falling soldier.
    if (Count<TGotov>() < 2) {
        NewSprite<TGotov>(root, 150 + (frames_ * 53) % 450, 250);
        NewSprite<TGotov>(root, 400 + (frames_ * 31) % 250, 300);
    }
    if (Count<TPopal>() == 0) NewSprite<TPopal>(root, 300 + frames_ % 200, 320);
    if (Count<TTerror_Dead>() == 0) NewSprite<TTerror_Dead>(root, 2, 1.0, 250 + frames_ % 300, 380, 500);
    form.FHealth = 100;
    form.FLives = 3;
}

void BusyLevel::Frame() {
    // The delay comes before the tick so each tick sees 30 ms of virtual time pass.
    host.Delay(30);
    form.DXTimerTimer(0);
    ++frames_;
}

}  // namespace grostan::bench
