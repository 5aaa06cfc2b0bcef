#pragma once
// Scenery painters. Each paints into a w x h cell whose bottom edge is the
// ground line the game stands it on (it is drawn at Z = Y + height).

#include <cairo.h>

#include <cstdint>

#include "art_gameplay.h"

namespace grostan::gen::art {

// A shadow lying on the ground line, inside the cell, in the darkened
// colour of the ground under it (sprites have no partial transparency).
void GroundShadow(cairo_t* cr, double cx, double groundY, double rx, double ry, Rgb ground);

void PaintPalm(cairo_t* cr, double w, double h, double lean, uint64_t seed);
void PaintAdobeHouse(cairo_t* cr, double w, double h, int variant);
void PaintWell(cairo_t* cr, double w, double h, int variant);
void PaintStones(cairo_t* cr, double w, double h, uint64_t seed);
void PaintBarrel(cairo_t* cr, double x, double groundY, double w, double h, Rgb color, int variant);
void PaintBarrelStack(cairo_t* cr, double w, double h);
void PaintGrass(cairo_t* cr, double w, double h, uint64_t seed, bool dry);
void PaintControlTower(cairo_t* cr, double w, double h);
void PaintHangar(cairo_t* cr, double w, double h);
void PaintRoadsideCafe(cairo_t* cr, double w, double h);
void PaintSaucer(cairo_t* cr, double w, double h, Rgb sand);
// A machine model scaled to fit the cell, standing on its bottom edge;
// returns the camera it was drawn with.
Camera PaintModelFit(cairo_t* cr, const Model& model, double yaw, double elevation, double w, double h,
                     double topRoom = 0);
// Soot over what is painted, then flames at the given points.
void BurnMarks(cairo_t* cr, double w, double h, uint64_t seed);
void Flame(cairo_t* cr, double x, double y, double size);
// Puffs rising from (x, bottom) to `top`, growing and drifting with the wind.
void SmokeColumn(cairo_t* cr, double x, double bottom, double top, double width, uint64_t seed);
// Moonlight over what is already painted (scene 4); glowing bits go on after.
void NightTint(cairo_t* cr, double w, double h);

}  // namespace grostan::gen::art
