// One pull of the trigger: what lies under the point, and what follows.

#include "game/shooting.h"

#include "game/bonuses.h"
#include "game/enemies.h"
#include "game/main_form.h"

namespace grostan {

namespace {

// Shared setup for the one-shot effects. Scale 1 makes TIscr::DrawSelf stretch to the pattern's
// own size, and the animation runs once over all of the picture's patterns.
void PlaceEffect(TIscr& effect, const char* picture, double x, double y, int z, double rate) {
    SetPicture(effect, picture);
    effect.X = x;
    effect.Y = y;
    effect.SetZ(z);
    effect.FScale = 1.0;
    effect.AnimFrames = effect.Image->PatternCount();
    effect.AnimLoop = false;
    effect.AnimRate = rate;
    effect.PixelCheck = true;
}

// By the unscaled size, so a distant soldier is hit beyond its drawn figure.
bool UnderPoint(const TSprite& s, int x, int y) {
    // Trunc of X and Y gives the top-left corner; the right and bottom edges are exclusive.
    const int left = Trunc(s.X), top = Trunc(s.Y);
    return left <= x && x < left + s.Width && top <= y && y < top + s.Height;
}

bool IsMachine(const TTerror& enemy) {
    return dynamic_cast<const TTerror2*>(&enemy) || dynamic_cast<const TTerror_Vert*>(&enemy);
}

// Picks by kind: 5 stops "tank_move", 6 and 7 stop "truc_move", and any other kind stops
// "vert_move", then the matching explosion sound plays.
void StopEngineAndExplode(TMainForm& form, int kind) {
    switch (kind) {
        case 5:
            form.StopSound("tank_move", 5);
            form.PlaySound("15");
            break;
        case 6:
        case 7:
            form.StopSound("truc_move", kind);
            form.PlaySound("8");
            break;
        default:
            form.StopSound("vert_move", kind);
            form.PlaySound("8");
            break;
    }
}

// Used by the bomb. It scores and leaves a corpse like a shot kill, but plays no death sound,
// drops no bonus and leaves FSoldiersAlive to the caller.
void KillSoldierQuietly(TMainForm& form, TTerror& soldier) {
    form.FScore += EnemyKinds[static_cast<size_t>(soldier.FKind)].ScoreValue;
    soldier.Kill();
    NewSprite<TTerror_Dead>(&form.SpriteEngine, soldier.FKind, soldier.FScale, soldier.X, soldier.Y, soldier.Z());
}

void DropBonus(TMainForm& form, const TTerror& enemy, int shotY) {
    const int r = form.Rand.Random(100);
    // A drop happens when SpawnChance * 15 exceeds r, so with SpawnChance 2 any r below 30 drops.
    if (!(form.Play.SpawnChance * 15 > r)) return;
    static const char* const kPictures[] = {"bomb", "med", "life", "dollar", "cherep", "artobstrel", "ocher"};
    // b indexes both kPictures and the switch, so the case order must match the array.
    const int b = form.Rand.Random(7);
    TCentre at = CentreOn(enemy, kPictures[b]);
    TSprite* root = &form.SpriteEngine;
    const int z = enemy.Z();
    switch (b) {
        case 0: NewSprite<Bomb>(root, at.X, at.Y, z); break;
        case 1: NewSprite<Med>(root, at.X, at.Y, z); break;
        case 2: NewSprite<Life>(root, at.X, at.Y, z); break;
        case 3:
            // The dollar starts lower, at the height of the shot.
            at.Y = shotY + enemy.Height / 2.0 - form.ImageList.FindPicture("dollar").PatternHeight() / 2.0;
            NewSprite<Dollar>(root, at.X, at.Y, z);
            break;
        case 4: NewSprite<Cherep>(root, at.X, at.Y, z); break;
        case 5: NewSprite<Artobstrel>(root, at.X, at.Y, z); break;
        default: NewSprite<Ocher>(root, at.X, at.Y, z); break;
    }
}

void HitEnemy(TMainForm& form, TTerror& enemy, int x, int y) {
    // Damage strictly below the hit points only wounds. With 30 points, a 10 shot leaves 20; with
    // 10 points, the same shot kills.
    if (enemy.FHitPoints > form.Play.ShotDamage) {
        enemy.FHitPoints -= form.Play.ShotDamage;
        if (IsMachine(enemy)) {
            form.PlaySound("popal_in_gel");
            NewSprite<TPopal>(&form.SpriteEngine, x, y);
        } else {
            form.PlaySound("popal_in_plot");
        }
        return;
    }
    // Score is added before the kill, and each kill branch keeps FVehiclesAlive or FSoldiersAlive
    // in step.
    form.FScore += EnemyKinds[static_cast<size_t>(enemy.FKind)].ScoreValue;
    if (IsMachine(enemy)) {
        enemy.Kill();
        StopEngineAndExplode(form, enemy.FKind);
        const TCentre at = CentreOn(enemy, "gotov");
        NewSprite<TGotov>(&form.SpriteEngine, at.X, at.Y);
        --form.FVehiclesAlive;
    } else {
        form.PlaySound("popal_in_plot");
        enemy.Kill();
        form.PlaySound("terror" + std::to_string(enemy.FKind) + "_dead");
        NewSprite<TTerror_Dead>(&form.SpriteEngine, enemy.FKind, enemy.FScale, enemy.X, enemy.Y, enemy.Z());
        --form.FSoldiersAlive;
    }
    // Every killed enemy may drop a bonus; y is the shot's height, which the dollar uses.
    DropBonus(form, enemy, y);
}

void HitBonus(TMainForm& form, TBonus& bonus) {
    if (dynamic_cast<Bomb*>(&bonus)) {
        // Only TTerror1 soldiers are killed, and the count is zeroed once up front rather than per
        // soldier.
        form.FSoldiersAlive = 0;
        TSprite& root = form.SpriteEngine;
        const int count = root.ChildCount();
        for (int i = 0; i < count; ++i)
            if (auto* soldier = dynamic_cast<TTerror1*>(root.Child(i))) KillSoldierQuietly(form, *soldier);
        form.PlaySound("bomb");
    } else if (dynamic_cast<Med*>(&bonus)) {
        // Surplus health becomes a life, so 80 health and 2 lives become 30 health and 3 lives. At
        // 3 lives, health stops at 100.
        form.FHealth += 50;
        if (form.FHealth > 100) {
            if (form.FLives == 3) {
                form.FHealth = 100;
            } else {
                form.FLives += 1;  // the excess becomes a new life
                form.FHealth -= 100;
            }
        }
        form.PlaySound("med");
    } else if (dynamic_cast<Life*>(&bonus)) {
        // At the 3-life cap, a life bonus refills health instead.
        if (form.FLives == 3)
            form.FHealth = 100;
        else
            form.FLives += 1;
        form.PlaySound("life");
    } else if (dynamic_cast<Ocher*>(&bonus)) {
        form.Play.SingleShotMode = false;
        // Switching Timer1 off and on restarts it. When it fires during a level, Timer1Timer sets
        // single-shot mode again.
        form.Timer1.SetEnabled(false);
        form.Timer1.SetEnabled(true);
        form.Timer1.SetInterval(10000);  // each burst bonus restarts the full ten seconds
        form.PlaySound("ocher");
    } else if (dynamic_cast<Cherep*>(&bonus)) {
        // Takes 50 health; at 50 or less a life is lost instead, or the game ends on the last
        // life. With 30 health and 2 lives, the result is 80 health and 1 life.
        if (form.FHealth > 50) {
            form.FHealth -= 50;
        } else {
            form.Play.LifeLost = true;
            if (form.FLives == 1) {
                form.Play.GameOverPending = true;
            } else {
                form.FLives -= 1;
                form.FHealth += 50;  // the 50 lost carry into the next life
            }
        }
        form.PlaySound("cherep");
    } else if (dynamic_cast<Artobstrel*>(&bonus)) {
        NewSprite<Plane>(&form.SpriteEngine, 65 + form.Rand.Random(20));
        form.PlaySound("artobstrel");
    } else if (dynamic_cast<Dollar*>(&bonus)) {
        form.FScore += 100;
        form.PlaySound("dollar");
    }
    // Whatever its kind, a shot bonus bursts: it plays the sound, is removed and leaves a burst
    // effect centred on it.
    form.PlaySound("shar_dead");
    bonus.Kill();
    const TCentre at = CentreOn(bonus, "Bonus_dead");
    NewSprite<TBonus_Dead>(&form.SpriteEngine, at.X, at.Y, bonus.Z());
}

}  // namespace

TPopal::TPopal(TSprite* parent, int X_, int Y_) : TIscr(parent) { PlaceEffect(*this, "popal", X_, Y_, 800, 0.1); }

TGotov::TGotov(TSprite* parent, double X_, double Y_) : TIscr(parent) {
    PlaceEffect(*this, "gotov", X_, Y_, 800, 0.02);
}

// Drawn at the bonus's own depth, unlike the other two effects, which use 800.
TBonus_Dead::TBonus_Dead(TSprite* parent, double X_, double Y_, int Z_) : TIscr(parent) {
    PlaceEffect(*this, "Bonus_dead", X_, Y_, Z_, 0.01);
}

// Takes the sprite's centre minus half the pattern. A sprite at X 100 that is 60 wide, with a
// 20-wide pattern, gives 120.
TCentre CentreOn(const TSprite& sprite, const std::string& picture) {
    const TPictureCollectionItem& item = MainForm->ImageList.FindPicture(picture);
    return {sprite.X + sprite.Width / 2.0 - item.PatternWidth() / 2.0,
            sprite.Y + sprite.Height / 2.0 - item.PatternHeight() / 2.0};
}

void TMainForm::Shoot(int X, int Y) {
    // TPlayerSprite::MoveStep reads and clears this flag, showing the flash and recoil.
    Play.ShotFired = true;
    PlaySound("1");

    // Because the search starts at 0, sprites at depth 0 or below are never picked.
    int BestZ = 0;
    TTerror* enemy = nullptr;
    for (int i = 0; i < SpriteEngine.SpriteCount; ++i) {
        auto* e = dynamic_cast<TTerror*>(SpriteEngine.Child(i));
        if (e && UnderPoint(*e, X, Y) && BestZ < e->Z()) {
            BestZ = e->Z();
            enemy = e;
        }
    }
    int BonusZ = 0;
    TBonus* bonus = nullptr;
    for (int i = 0; i < SpriteEngine.SpriteCount; ++i) {
        auto* b = dynamic_cast<TBonus*>(SpriteEngine.Child(i));
        // Compared with the best enemy, not the best bonus so far: the last
        // bonus above the enemy wins, whatever its own depth (deliberate).
        if (b && UnderPoint(*b, X, Y) && BestZ < b->Z()) {
            BonusZ = b->Z();
            bonus = b;
        }
    }

    // Only the one with the higher depth is hit. When no bonus was picked, BonusZ stays 0, so any
    // picked enemy wins.
    if (BestZ > BonusZ && enemy)
        HitEnemy(*this, *enemy, X, Y);
    else if (BonusZ > BestZ && bonus)
        HitBonus(*this, *bonus);
    // The miss sound plays only when nothing was picked.
    if (BestZ == 0 && BonusZ == 0) PlaySound("2");
}

}  // namespace grostan
