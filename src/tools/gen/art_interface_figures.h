#pragma once
// Silhouettes for the interface's scenes and the recognition chart of the
// help pages. Each fills a figure standing on (x, ground), facing right
// unless mirrored, with the current source; for a translucent figure wrap
// the call in a group.

#include <cairo.h>

namespace grostan::gen::iface {

struct Pose {
    double x, ground, scale = 1;
    bool mirror = false;  // facing left
};

void TankFill(cairo_t* cr, const Pose& p);         // about 112 x 48 units
void HelicopterFill(cairo_t* cr, const Pose& p);   // about 130 x 40 units, ground = skids
void SoldierFill(cairo_t* cr, const Pose& p, double stride);  // about 60 units tall, aiming a rifle
void PickupFill(cairo_t* cr, const Pose& p);       // about 100 x 46 units, gun on the bed
void ArmouredTruckFill(cairo_t* cr, const Pose& p);  // about 104 x 46 units
void PalmFill(cairo_t* cr, const Pose& p);         // about 80 x 120 units
// A rifle stuck in the ground with a helmet on its butt.
void MemorialFill(cairo_t* cr, const Pose& p);

// A gun sight: ring, cross hairs with a gap, range ticks.
void DrawReticle(cairo_t* cr, double cx, double cy, double r, double red, double green, double blue, double alpha);

}  // namespace grostan::gen::iface
