#pragma once
// One function per sound effect. Each returns the finished mono signal at
// kRate, peak-normalized; the collection then masters every sound to one
// loudness (sfx_master.h). Every recipe seeds its own generator.

#include "sfx_dsp.h"

namespace grostan::gen::sfx {

// Weapons, hits and explosions.
Signal PlayerShot();
Signal MissRicochet();
Signal SmgBurst();
Signal HeavyMachineGun();
Signal RocketLaunch();
Signal VehicleCannon();
Signal ShellImpact();
Signal FleshHit();
Signal MetalHit();
Signal VehicleExplosion();
Signal TankExplosion();

// Voices of the battlefield: cries of soldier kinds 1..4 and the player's loss of a life.
Signal DeathCry(int kind);
Signal PlayerDeath();

// Bonuses and the air strike.
Signal BombCascade();
Signal HealingChime();
Signal ExtraLife();
Signal CashRegister();
Signal SkullOmen();
Signal ArtilleryWhistle();
Signal Reload();
Signal BalloonPop();
Signal JetFlyBy();

// Engines: exact loops of kEngineLoopSeconds.
inline constexpr double kEngineLoopSeconds = 2.0;
Signal TankEngine();
Signal TruckEngine();
Signal RotorChop();

// Interface.
Signal ButtonHover();
Signal ButtonClick();
Signal PauseChime(bool down);

}  // namespace grostan::gen::sfx
