// The machines as flat-shaded models: one builder per machine, posed by
// MachinePose, shared by the moving enemies and the wrecks in the scenes.

#include <cmath>

#include "art_gameplay.h"

namespace grostan::gen::art {

namespace {

inline constexpr Rgb kTyre = Hex(0x2b2a28);
inline constexpr Rgb kSteel = Hex(0x4a4c4e);
inline constexpr Rgb kGlass = Hex(0x5f9fc4);
inline constexpr Rgb kLamp = Hex(0xffe9a0);

// A point along a sloped side-plane edge from a to b, at depth z.
Vec3 Along(Pt a, Pt b, double t, double z, double lift = 0.01) {
    // Interpolates t along a→b, then moves the point back by lift in x and up by lift in y so it
    // lies on the upper slope. Along({3.4,0.95},{2.75,1.45},0.35,z) gives x = 3.4 - 0.2275 - 0.01
    // = 3.1625 and y = 0.95 + 0.175 + 0.01 = 1.135.
    return {a.x + (b.x - a.x) * t - lift, a.y + (b.y - a.y) * t + lift, z};
}

// Filled four-point decal where ink is the outline width; 0 gives a fill with no outline.
Decal Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Rgb color, double ink = 0.8) { return {{a, b, c, d}, color, true, ink}; }

// An n-gon lying in the plane z = centre.z; callers pass a z just outside the face it marks.
Decal Disc(Vec3 centre, double r, Rgb color, double ink = 0.8, int n = 12) {
    Decal d{{}, color, true, ink};
    for (int i = 0; i < n; ++i) {
        const double t = 2 * M_PI * i / n;
        d.pts.push_back({centre.x + r * std::cos(t), centre.y + r * std::sin(t), centre.z});
    }
    return d;
}

// Open two-point decal that Render strokes in its colour at the given width.
Decal Line(Vec3 a, Vec3 b, Rgb color, double width) { return {{a, b}, color, false, width}; }

}  // namespace

// Later puffs rise higher: the upward offset is scaled by i/(count-1), so the last puff can reach
// 1.44·size above y. max(1, …) keeps a single puff from dividing by zero. Radius shrinks by up to
// a quarter along the sequence. Each puff is drawn as a fill, a darker rim, and a smaller lighter
// highlight up and to the left.
void SmokePuffs(cairo_t* cr, double x, double y, double size, int count, uint64_t seed, Rgb color) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double px = x + rng.Uniform(-size, size) * 0.9;
        const double py = y - rng.Uniform(0, size) * 0.9 * i / std::max(1, count - 1) * 1.6;
        const double r = size * rng.Uniform(0.35, 0.6) * (1.0 - 0.25 * i / std::max(1, count));
        Ellipse(cr, px, py, r, r * 0.92);
        SetColor(cr, color);
        cairo_fill_preserve(cr);
        SetColor(cr, Shade(color, 0.62));
        cairo_set_line_width(cr, std::max(0.8, size * 0.06));
        cairo_stroke(cr);
        Ellipse(cr, px - r * 0.3, py - r * 0.3, r * 0.35, r * 0.3);
        SetColor(cr, Shade(color, 1.3));
        cairo_fill(cr);
    }
}

// Parts are added in order: the tracks with their wheel and link decals, then the lower hull,
// hull, box and exhaust. The turret group comes next, from `turret` to the end, and includes the
// barrel subgroup. The barrel droop happens before the turret yaw, so a wrecked barrel turns with
// the turret.
Model TankModel(const MachinePose& pose, Rgb body) {
    Model m;
    const Rgb dark = Shade(body, 0.62);
    const Rgb wheel = Shade(body, 0.85);
    const std::vector<Pt> track = {{-2.75, 0},   {2.75, 0},   {3.2, 0.35},   {3.25, 0.72},
                                   {3.0, 0.95},  {-3.0, 0.95}, {-3.25, 0.72}, {-3.2, 0.35}};
    const double linkStep = 0.42;
    // Three-spoke wheels repeat every third of a turn; the links move one step in that time.
    const double travel = std::fmod(pose.wheelTurn * 3 / (2 * M_PI) * linkStep, linkStep);
    for (const double side : {-1.0, 1.0}) {
        // Each track is a 0.6-wide slab beside the hull, and zf is its outer face, where the
        // decals lie.
        const double z0 = side > 0 ? 1.05 : -1.65, z1 = side > 0 ? 1.65 : -1.05;
        const double zf = side > 0 ? z1 : z0;
        Part& t = m.Side(track, z0, z1, pose.wreck ? Hex(0x3b2f27) : Hex(0x3a3733));
        for (int k = 0; k < 5; ++k) {
            const double x = -2.2 + 1.1 * k;
            // The normal (0,0,side) selects the outer cap of this track, so each side gets its own
            // wheels.
            AddDecal(t, {0, 0, side}, Disc({x, 0.4, zf}, 0.34, wheel));
            AddDecal(t, {0, 0, side}, Disc({x, 0.4, zf}, 0.12, dark, 0.6, 8));
            for (int s = 0; s < 3; ++s) {
                const double a = -pose.wheelTurn + s * 2 * M_PI / 3;
                AddDecal(t, {0, 0, side}, Line({x, 0.4, zf}, {x + 0.3 * std::cos(a), 0.4 + 0.3 * std::sin(a), zf}, dark, 1.1));
            }
        }
        for (const double x : {-2.88, 2.88}) AddDecal(t, {0, 0, side}, Disc({x, 0.62, zf}, 0.22, dark, 0.7, 10));
        // Track links: the lower run moves back against the hull, the upper run forwards.
        for (int k = 0; k < 15; ++k) {
            // The lower links shift by -travel, so they move back, and the upper links shift by
            // +travel, so they move forward. The range checks hide links past the track ends. With
            // travel 0.21 and k = 0, xb = -2.49 and xt = -2.74.
            const double xb = -2.7 + k * linkStep - travel + linkStep;
            const double xt = -2.95 + k * linkStep + travel;
            if (xb > -2.75 && xb < 2.75) AddDecal(t, {0, 0, side}, Line({xb, 0.02, zf}, {xb, 0.13, zf}, kInk, 1.0));
            if (xt > -2.95 && xt < 2.95) AddDecal(t, {0, 0, side}, Line({xt, 0.93, zf}, {xt, 0.82, zf}, kInk, 1.0));
        }
    }
    m.Side({{-3.05, 0.3}, {2.95, 0.3}, {3.3, 0.8}, {3.2, 1.0}, {-3.15, 1.0}, {-3.25, 0.6}}, -1.05, 1.05, dark);
    Part& hull = m.Side({{-3.3, 0.95}, {3.4, 0.95}, {2.75, 1.45}, {-3.15, 1.45}}, -1.75, 1.75, body);
    hull.depthBias = -0.05;
    // Headlights on the glacis.
    for (const double z : {-1.3, 1.3}) AddDecal(hull, {0.6, 0.8, 0}, Disc(Along({3.4, 0.95}, {2.75, 1.45}, 0.35, z), 0.13, kLamp, 0.7, 8));
    Part& box = m.Box({-2.7, 1.45, 1.05}, {-1.6, 1.72, 1.7}, Shade(body, 0.88));
    box.depthBias = 0.02;
    m.Box({-3.45, 1.0, -0.9}, {-3.2, 1.35, -0.3}, kSteel);  // exhaust

    const size_t turret = m.Mark();
    const Rgb turretColor = Shade(body, 1.04);
    // Plan profile in (x, z), extruded over y 1.45..2.05.
    Part& tur = m.Plan({{1.45, 0}, {0.9, 1.15}, {-1.2, 1.2}, {-1.8, 0.7}, {-1.8, -0.7}, {-1.2, -1.2}, {0.9, -1.15}},
                       1.45, 2.05, turretColor);
    if (!pose.wreck) {
        // A pale unit mark on the turret flank.
        AddDecal(tur, {0, 0, 1}, Quad({-0.9, 1.6, 1.21}, {-0.2, 1.6, 1.19}, {-0.2, 1.9, 1.19}, {-0.9, 1.9, 1.21}, Hex(0xe8d9a8), 0.6));
        AddDecal(tur, {0, 0, 1}, Quad({-0.7, 1.66, 1.22}, {-0.4, 1.66, 1.21}, {-0.4, 1.84, 1.21}, {-0.7, 1.84, 1.22}, Hex(0xa83226), 0));
    }
    m.Plan({{1.2, 0}, {0.75, 0.95}, {-1.05, 1.0}, {-1.55, 0.58}, {-1.55, -0.58}, {-1.05, -1.0}, {0.75, -0.95}}, 2.05, 2.2,
           Shade(turretColor, 1.08));
    m.Cylinder({-0.6, 2.15, 0.45}, {-0.6, 2.45, 0.45}, 0.3, 10, Shade(body, 0.92));
    m.Box({1.05, 1.55, -0.45}, {1.6, 2.0, 0.45}, Shade(body, 0.9));
    const size_t barrel = m.Mark();
    m.Cylinder({1.5 - pose.recoil, 1.78, 0}, {4.3 - pose.recoil, 1.78, 0}, 0.11, 8, Shade(body, 0.8));
    m.Cylinder({4.1 - pose.recoil, 1.78, 0}, {4.5 - pose.recoil, 1.78, 0}, 0.17, 8, dark);
    if (pose.wreck) m.Transform(barrel, RotZ(-0.22), {1.5, 1.78, 0});
    m.Transform(turret, RotY(-pose.gunYaw), {-0.2, 0, 0});
    // Applied after the last turret part is added, so the barrel is raised too.
    m.Raise(turret, 1.2);
    return m;
}

Model ArmouredTruckModel(const MachinePose& pose, Rgb body) {
    Model m;
    const Rgb hubColor = Shade(body, 0.8);
    // A wreck keeps all three wheels on the +z side but only the front wheel on the -z side,
    // giving 4 wheels instead of 6.
    for (const double side : {-1.0, 1.0})
        for (const double x : {-1.95, -0.55, 1.95})
            if (!pose.wreck || side > 0 || x > 0)
                m.Wheel({x, 0.55, side * 1.05}, 0.55, 0.24, -pose.wheelTurn, kTyre, hubColor);
    Part& low = m.Side({{-3.0, 0.6}, {2.75, 0.6}, {3.2, 0.95}, {3.2, 1.3}, {-3.0, 1.3}}, -1.2, 1.2, Shade(body, 0.9));
    // The negative bias paints the lower body early, so the wheels around it paint over it.
    low.depthBias = -0.4;
    // Wheel arches drawn on the flank.
    for (const double x : {-1.95, -0.55, 1.95})
        AddDecal(low, {0, 0, 1}, Quad({x - 0.7, 1.15, 1.21}, {x + 0.7, 1.15, 1.21}, {x + 0.7, 1.28, 1.21}, {x - 0.7, 1.28, 1.21}, Shade(body, 0.7), 0.6));
    const Pt nose{3.2, 1.3}, brow{2.3, 2.0};
    Part& top = m.Side({{-3.0, 1.3}, nose, brow, {-2.8, 2.1}}, -1.0, 1.0, body);
    // Two windscreen panes, each 0.68 wide in z, on the sloped nose; a wreck shows them in ink.
    for (const double z0 : {-0.8, 0.12}) {
        const double z1 = z0 + 0.68;
        AddDecal(top, {0.6, 0.75, 0},
                 Quad(Along(nose, brow, 0.38, z0), Along(nose, brow, 0.38, z1), Along(nose, brow, 0.72, z1),
                      Along(nose, brow, 0.72, z0), pose.wreck ? kInk : kGlass));
    }
    for (const double x : {-2.3, -1.2, 0.0, 1.1})
        AddDecal(top, {0, 0, 1}, Quad({x, 1.62, 1.01}, {x + 0.6, 1.62, 1.01}, {x + 0.6, 1.74, 1.01}, {x, 1.74, 1.01}, kInk, 0));
    AddDecal(top, {0, 0, 1}, Quad({1.35, 1.33, 1.01}, {2.15, 1.33, 1.01}, {1.95, 1.95, 1.01}, {1.35, 1.95, 1.01}, Shade(body, 0.85), 0.7));
    // The normal (1,0,0) selects the front face at x = 3.2, and the discs sit just outside it at
    // 3.21.
    for (const double z : {-0.85, 0.85}) AddDecal(low, {1, 0, 0}, Disc({3.21, 1.1, z}, 0.12, kLamp, 0.7, 8));
    if (!pose.wreck) {
        const size_t turret = m.Mark();
        m.Cylinder({-0.6, 2.0, 0}, {-0.6, 2.42, 0}, 0.62, 8, Shade(body, 1.05));
        m.Box({-0.1, 2.1, -0.25}, {0.25, 2.38, 0.25}, Shade(body, 0.85));
        m.Cylinder({0.2 - pose.recoil, 2.24, 0}, {1.9 - pose.recoil, 2.24, 0}, 0.07, 6, kSteel);
        // The turret yaws about its own post at x = -0.6, and the Raise then paints it after the
        // hull.
        m.Transform(turret, RotY(-pose.gunYaw), {-0.6, 0, 0});
        m.Raise(turret, 1.5);
    }
    return m;
}

Model PickupModel(const MachinePose& pose, Rgb body) {
    Model m;
    for (const double side : {-1.0, 1.0})
        for (const double x : {-1.7, 1.8}) m.Wheel({x, 0.46, side * 0.95}, 0.46, 0.2, -pose.wheelTurn, kTyre, Hex(0xc9c3b5));
    const Rgb white = Hex(0xf1ead8);
    Part& bed = m.Side({{-2.7, 0.55}, {0.5, 0.55}, {0.5, 1.3}, {-2.7, 1.3}}, -1.0, 1.0, body);
    // The normal (0,1,0) selects the top of the bed; the dark quad at y 1.31 sits just above it.
    AddDecal(bed, {0, 1, 0}, Quad({-2.55, 1.31, -0.85}, {0.35, 1.31, -0.85}, {0.35, 1.31, 0.85}, {-2.55, 1.31, 0.85}, Shade(body, 0.45), 0.6));
    AddDecal(bed, {0, 0, 1}, Quad({-2.7, 0.95, 1.01}, {0.5, 0.95, 1.01}, {0.5, 1.07, 1.01}, {-2.7, 1.07, 1.01}, white, 0));
    Part& hood = m.Side({{1.5, 0.55}, {2.75, 0.55}, {2.88, 0.95}, {2.72, 1.2}, {1.5, 1.3}}, -0.95, 0.95, body);
    AddDecal(hood, {0, 0, 1}, Quad({1.5, 0.95, 0.96}, {2.86, 0.95, 0.96}, {2.82, 1.07, 0.96}, {1.5, 1.07, 0.96}, white, 0));
    AddDecal(hood, {1, 0, 0}, Quad({2.84, 0.62, -0.6}, {2.84, 0.62, 0.6}, {2.9, 0.9, 0.6}, {2.9, 0.9, -0.6}, Hex(0x3a3430), 0.6));
    for (const double z : {-0.75, 0.75}) AddDecal(hood, {1, 0.4, 0}, Disc({2.85, 0.97, z}, 0.11, kLamp, 0.7, 8));
    const Pt sill{1.55, 1.3}, roof{1.05, 2.0};
    Part& cab = m.Side({{0.45, 0.55}, {1.55, 0.55}, sill, roof, {0.45, 2.0}}, -0.95, 0.95, white);
    AddDecal(cab, {0, 0, 1}, Quad({0.6, 1.35, 0.96}, {1.3, 1.35, 0.96}, {0.98, 1.85, 0.96}, {0.6, 1.85, 0.96}, pose.wreck ? kInk : kGlass));
    AddDecal(cab, {0.8, 0.6, 0},
             Quad(Along(sill, roof, 0.12, -0.8), Along(sill, roof, 0.12, 0.8), Along(sill, roof, 0.9, 0.8),
                  Along(sill, roof, 0.9, -0.8), pose.wreck ? kInk : kGlass));
    // A body-coloured lower door panel with no outline, drawn over the white cab face.
    AddDecal(cab, {0, 0, 1}, Quad({0.45, 0.55, 0.96}, {1.55, 0.55, 0.96}, {1.55, 1.07, 0.96}, {0.45, 1.07, 0.96}, body, 0));
    return m;
}

Model PickupGunModel(const MachinePose& pose) {
    Model m;
    m.Cylinder({-1.3, 1.3, 0}, {-1.3, 2.15, 0}, 0.07, 6, kSteel);
    m.Box({-1.65, 2.1, -0.12}, {-0.95, 2.36, 0.12}, kSteel);
    m.Cylinder({-0.95 - pose.recoil, 2.23, 0}, {0.55 - pose.recoil, 2.23, 0}, 0.055, 6, Hex(0x2e3032));
    Part& shield = m.Box({-1.05, 2.02, -0.38}, {-0.98, 2.55, 0.38}, Hex(0x59604a));
    shield.depthBias = 0.05;
    m.Box({-1.6, 1.92, 0.13}, {-1.25, 2.15, 0.4}, Hex(0x5d6b3a));  // ammunition box
    // A mark of 0 yaws every part of this separate model about the post at x = -1.3.
    m.Transform(0, RotY(-pose.gunYaw), {-1.3, 0, 0});
    return m;
}

Model HelicopterModel(const MachinePose& pose, Rgb body) {
    Model m;
    const Rgb dark = Shade(body, 0.62);
    // Skids.
    for (const double z : {-0.95, 0.95}) {
        m.Cylinder({-1.9, 0.0, z}, {2.3, 0.0, z}, 0.07, 6, kSteel);
        // Struts run from the skid up to 0.8 of its z, so they lean inward.
        for (const double x : {-1.2, 1.3}) m.Cylinder({x, 0.0, z}, {x, 0.55, z * 0.8}, 0.05, 6, kSteel);
    }
    const std::vector<Pt> hullProfile = {{3.35, 0.9}, {3.0, 1.65}, {1.7, 2.2}, {-1.6, 2.2},
                                         {-2.3, 1.6}, {-2.05, 0.55}, {2.3, 0.45}};
    Part& hull = m.Side(hullProfile, -0.9, 0.9, body);
    AddDecal(hull, {0, 0, 1}, Quad({-0.9, 0.75, 0.91}, {0.3, 0.75, 0.91}, {0.3, 1.8, 0.91}, {-0.9, 1.8, 0.91}, Shade(body, 0.85), 0.7));
    AddDecal(hull, {0, 0, 1}, Quad({-1.9, 1.45, 0.91}, {-1.3, 1.45, 0.91}, {-1.3, 1.85, 0.91}, {-1.9, 1.85, 0.91}, dark, 0.6));
    Part& canopy = m.Side({{3.4, 0.98}, {3.05, 1.7}, {1.85, 2.12}, {1.75, 1.0}}, -0.78, 0.78, pose.wreck ? Hex(0x262a2c) : kGlass);
    canopy.ink = 1.1;
    AddDecal(canopy, {0, 0, 1}, Line({2.55, 1.0, 0.79}, {2.45, 1.95, 0.79}, kInk, 1.0));
    m.Side({{-2.05, 1.25}, {-2.05, 1.95}, {-6.7, 1.98}, {-6.7, 1.7}}, -0.26, 0.26, body);
    m.Side({{-6.2, 1.7}, {-6.95, 1.7}, {-7.35, 3.05}, {-6.85, 3.05}}, -0.09, 0.09, dark);
    // Stub wings with rocket pods.
    m.Box({-0.55, 1.05, -1.95}, {0.45, 1.18, 1.95}, dark);
    for (const double z : {-1.6, 1.6}) {
        Part& pod = m.Cylinder({-0.8, 0.85, z}, {0.85, 0.85, z}, 0.22, 8, Hex(0x3d4236));
        pod.depthBias = 0.01;
    }
    m.Cylinder({2.6, 0.52, 0}, {3.75, 0.52, 0}, 0.07, 6, kSteel);  // nose gun
    m.Box({2.45, 0.35, -0.2}, {2.85, 0.62, 0.2}, kSteel);
    m.Side({{-1.3, 2.2}, {1.2, 2.2}, {0.8, 2.5}, {-0.9, 2.5}}, -0.55, 0.55, Shade(body, 0.9));  // engine cowling
    if (!pose.wreck) {
        m.Cylinder({0, 2.5, 0}, {0, 2.78, 0}, 0.1, 6, kSteel);
        for (int k = 0; k < 2; ++k) {
            Part& blade = m.Box({-0.05, 2.75, -0.16}, {5.1, 2.82, 0.16}, Hex(0x26282a));
            blade.ink = 0.9;
            // Mark() - 1 selects only the blade just added. The second blade is offset by pi, and
            // both turn about the mast at x = z = 0.
            m.Transform(m.Mark() - 1, RotY(pose.rotor + k * M_PI), {0, 0, 0});
        }
        // Tail rotor: two blades turning faster than the main rotor.
        const size_t tail = m.Mark();
        m.Box({-7.0, 1.75, 0.12}, {-6.9, 3.35, 0.2}, Hex(0x26282a)).ink = 0.8;
        // The tail rotor turns about z at twice the main rotor angle.
        m.Transform(tail, RotZ(pose.rotor * 2), {-6.95, 2.55, 0});
        m.Cylinder({-6.95, 2.55, 0.08}, {-6.95, 2.55, 0.24}, 0.14, 6, kSteel);
    }
    return m;
}

// Takes wreck directly instead of a pose. A wreck loses the -z wing and the bombs.
Model JetModel(Rgb body, bool wreck) {
    Model m;
    const Rgb under = Shade(body, 1.18);
    Part& fus = m.Side({{5.2, 1.0}, {4.2, 1.35}, {1.6, 1.65}, {-3.6, 1.55}, {-4.6, 1.3}, {-4.6, 0.75}, {-3.6, 0.55}, {3.6, 0.65}},
                       -0.55, 0.55, body);
    AddDecal(fus, {0, 0, 1}, Quad({-4.3, 0.9, 0.56}, {3.4, 0.85, 0.56}, {3.6, 0.95, 0.56}, {-4.3, 1.0, 0.56}, under, 0));
    Part& glass = m.Side({{3.4, 1.5}, {2.6, 1.95}, {1.6, 2.0}, {1.1, 1.62}}, -0.35, 0.35, kGlass);
    glass.ink = 1.0;
    m.Cylinder({5.1, 1.0, 0}, {5.9, 1.0, 0}, 0.06, 6, kSteel);  // pitot probe
    // Wing profile in (x, z), extruded over y 0.95..1.08; the mirrored profile below gives the -z
    // wing.
    m.Plan({{1.4, 0}, {-1.2, 3.9}, {-2.0, 3.9}, {-1.6, 0}}, 0.95, 1.08, body);
    if (!wreck) m.Plan({{1.4, 0}, {-1.2, -3.9}, {-2.0, -3.9}, {-1.6, 0}}, 0.95, 1.08, body);
    m.Plan({{-3.2, 0}, {-4.2, 1.7}, {-4.7, 1.7}, {-4.6, 0}}, 1.25, 1.33, body);
    m.Plan({{-3.2, 0}, {-4.2, -1.7}, {-4.7, -1.7}, {-4.6, 0}}, 1.25, 1.33, body);
    Part& fin = m.Side({{-2.9, 1.5}, {-4.6, 1.4}, {-5.2, 3.0}, {-4.5, 3.0}}, -0.08, 0.08, body);
    AddDecal(fin, {0, 0, 1}, Quad({-4.55, 2.45, 0.09}, {-4.95, 2.45, 0.09}, {-5.08, 2.78, 0.09}, {-4.68, 2.78, 0.09}, Hex(0xc23b22), 0.5));
    if (!wreck)
        for (const double z : {-1.7, 1.7}) m.Cylinder({-0.9, 0.7, z}, {1.2, 0.7, z}, 0.16, 8, Hex(0x55574f));  // bombs
    m.Cylinder({-4.85, 1.05, 0}, {-4.55, 1.05, 0}, 0.34, 10, Hex(0x3a3a3a));
    return m;
}

Model CargoTruckModel(const MachinePose& pose, Rgb body) {
    Model m;
    const Rgb canvas = Hex(0x8c8a5e);
    for (const double side : {-1.0, 1.0})
        for (const double x : {-2.6, -1.5, 2.3})
            if (!pose.wreck || x != -1.5 || side < 0) m.Wheel({x, 0.55, side * 1.05}, 0.55, 0.22, -pose.wheelTurn, kTyre, Hex(0x8e8a80));
    Part& frame = m.Box({-3.8, 0.6, -0.9}, {3.4, 0.95, 0.9}, kSteel);
    frame.depthBias = -0.5;
    // Cargo bed with plank sides under a canvas hood.
    Part& bed = m.Box({-3.9, 0.95, -1.2}, {0.9, 1.75, 1.2}, Shade(body, 0.9));
    for (double x = -3.6; x < 0.8; x += 0.6)
        AddDecal(bed, {0, 0, 1}, Line({x, 0.98, 1.21}, {x, 1.72, 1.21}, Shade(body, 0.55), 0.9));
    const std::vector<Pt> hood = {{-1.2, 1.75}, {1.2, 1.75}, {1.2, 2.6}, {0.8, 3.0}, {-0.8, 3.0}, {-1.2, 2.6}};
    // u = z and v = y give n = z × y = -x, so the hood runs from x = 0.75 back to -3.85. Its
    // profile x becomes z, giving a width of -1.2..1.2.
    Part& cover = m.Prism(hood, {0.75, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0, 4.6, canvas);  // sweeps towards -x
    if (pose.wreck) {
        for (const double x : {-3.2, -2.1, -1.0, 0.1})
            AddDecal(cover, {0, 0, 1}, Quad({x, 1.9, 1.21}, {x + 0.6, 1.9, 1.21}, {x + 0.45, 2.5, 1.21}, {x + 0.1, 2.45, 1.21}, kInk, 0));
    }
    const Pt sill{2.3, 1.55}, roofFront{2.0, 2.55};
    Part& cab = m.Side({{1.0, 0.75}, {2.35, 0.75}, sill, roofFront, {1.0, 2.6}}, -1.1, 1.1, body);
    AddDecal(cab, {0, 0, 1}, Quad({1.25, 1.65, 1.11}, {2.05, 1.65, 1.11}, {1.88, 2.35, 1.11}, {1.25, 2.35, 1.11}, pose.wreck ? kInk : kGlass));
    // The normal (0.95,0.3,0) selects the sloped windscreen face between sill and roofFront.
    AddDecal(cab, {0.95, 0.3, 0},
             Quad(Along(sill, roofFront, 0.15, -0.9), Along(sill, roofFront, 0.15, 0.9), Along(sill, roofFront, 0.85, 0.9),
                  Along(sill, roofFront, 0.85, -0.9), pose.wreck ? kInk : kGlass));
    Part& nose = m.Side({{2.3, 0.7}, {3.45, 0.7}, {3.5, 1.3}, {3.35, 1.55}, {2.3, 1.58}}, -1.0, 1.0, Shade(body, 0.95));
    // The normal (1,0,0) selects the front of the nose, where the dark grille sits at x 3.48..3.5.
    AddDecal(nose, {1, 0, 0}, Quad({3.48, 0.8, -0.7}, {3.48, 0.8, 0.7}, {3.5, 1.25, 0.7}, {3.5, 1.25, -0.7}, Hex(0x3a3430), 0.6));
    return m;
}

Model FieldGunModel(Rgb body) {
    Model m;
    const Rgb dark = Shade(body, 0.65);
    // Two thin trail legs, mirrored in z, with fixed spin 0.4 on the wheels below.
    m.Side({{-3.4, 0.0}, {-3.0, 0.0}, {0.2, 0.55}, {0.1, 0.72}}, 0.25, 0.45, dark);  // trail legs
    m.Side({{-3.4, 0.0}, {-3.0, 0.0}, {0.2, 0.55}, {0.1, 0.72}}, -0.45, -0.25, dark);
    for (const double z : {-1.0, 1.0}) m.Wheel({0.0, 0.62, z}, 0.62, 0.14, 0.4, kTyre, Shade(body, 0.9));
    m.Cylinder({-0.2, 0.62, -0.9}, {-0.2, 0.62, 0.9}, 0.08, 6, kSteel);
    m.Box({-0.8, 0.6, -0.35}, {0.6, 1.0, 0.35}, body);  // cradle
    Part& shield = m.Side({{0.45, 0.45}, {0.62, 0.45}, {0.7, 1.65}, {0.53, 1.65}}, -1.05, 1.05, body);
    // The positive bias paints the shield after the cradle and wheels.
    shield.depthBias = 0.1;
    const size_t barrel = m.Mark();
    m.Cylinder({-1.0, 1.05, 0}, {3.3, 1.05, 0}, 0.13, 8, Shade(body, 0.85));
    m.Cylinder({3.1, 1.05, 0}, {3.55, 1.05, 0}, 0.2, 8, dark);
    m.Box({-1.2, 0.85, -0.25}, {0.3, 1.25, 0.25}, Shade(body, 0.95));
    // RotZ(0.2) lifts the muzzle (+x tips towards +y) about the trunnion at (0.2,1.0,0), taking
    // the breech box with it.
    m.Transform(barrel, RotZ(0.2), {0.2, 1.0, 0});
    return m;
}

}  // namespace grostan::gen::art
