#pragma once
// The battlefield pictures, one file per family. AddGameplayArt (gen.h)
// calls them in this order.

#include <vector>

#include "art_gameplay_mesh.h"
#include "platform/formats/graphic_file.h"

namespace grostan::gen::art {

void AddScenes(std::vector<GraphicItem>& items);    // backgrounds and scenery
void AddSoldiers(std::vector<GraphicItem>& items);  // kinds 1-4
void AddMachines(std::vector<GraphicItem>& items);  // kinds 5-8, plane, rocket
void AddWeapon(std::vector<GraphicItem>& items);    // gun, flashes, crosshairs, fire modes
void AddEffects(std::vector<GraphicItem>& items);   // hits, explosion, bonuses, intro signs

// Machine models shared by the enemies and the wrecks standing in the scenes.
struct MachinePose {
    double wheelTurn = 0;   // radians the wheels have rolled
    double gunYaw = 0;      // turret or mounted gun, towards the viewer when positive
    double recoil = 0;      // barrel pushed back, model units
    double rotor = 0;       // rotor blade angle
    bool wreck = false;     // burnt out: no gun, bent parts, no rotor
};
Model TankModel(const MachinePose& pose, Rgb body);
Model ArmouredTruckModel(const MachinePose& pose, Rgb body);
Model PickupModel(const MachinePose& pose, Rgb body);
// The pickup's mounted gun alone: its gunner stands between truck and gun.
Model PickupGunModel(const MachinePose& pose);
Model HelicopterModel(const MachinePose& pose, Rgb body);
Model JetModel(Rgb body, bool wreck = false);
Model CargoTruckModel(const MachinePose& pose, Rgb body);
Model FieldGunModel(Rgb body);

// Palette shared across families.
inline constexpr Rgb kSmoke = Hex(0x8d8780);

// Drifting grey puffs (smoke of wrecks and shots), `seed` picks the shapes.
void SmokePuffs(cairo_t* cr, double x, double y, double size, int count, uint64_t seed, Rgb color = kSmoke);

}  // namespace grostan::gen::art
