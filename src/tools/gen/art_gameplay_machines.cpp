// Enemy machines (tank, armoured truck, pickup, helicopter), the strike
// plane and its rocket.
//
// The game keeps an animation's position when it swaps pictures (drive ->
// turn -> fire and back), so every picture of a machine has the same number
// of patterns: a kept position then always lands on a real pattern.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "art_gameplay.h"
#include "assets/asset_names.h"

namespace grostan::gen::art {

namespace {

constexpr int kFrames = 8;

struct MachineSheet {
    int kind = 0;
    Rgb body;
    std::function<Model(const MachinePose&)> build;
    std::function<Model(const MachinePose&)> top;  // drawn over the rider
    std::function<void(cairo_t*, const Camera&, const MachinePose&)> rider;
    std::vector<Vec3> riderReach;  // points the rider may reach, for the pattern size
    Vec3 muzzle;        // gun tip at gun yaw 0
    Vec3 gunPivot;      // where the gun turns
    double scale = 15;  // pixels per metre
    double elevation = 0.19;
    bool turns = true;     // has the turning pictures
    int landingFrame = 1;  // firing pattern that shows the flash
};

struct Frame {
    MachinePose pose;
    double yaw = 0;
    bool flash = false;
    int smoke = -1;  // patterns since the shot, -1 for none
};

Vec3 MuzzleAt(const MachineSheet& s, const MachinePose& pose) {
    const Vec3 tip = s.muzzle - Vec3{pose.recoil, 0, 0};
    return RotY(-pose.gunYaw) * (tip - s.gunPivot) + s.gunPivot;
}

Frame MoveFrame(int i) {
    Frame f;
    // Three-fold wheel hubs and two rotor blades both repeat over the cycle.
    f.pose.wheelTurn = i * (2 * M_PI / 3) / kFrames;
    f.pose.rotor = i * 3 * M_PI / kFrames;
    return f;
}

// From side on to nose at the player.
Frame TurnFrame(int i) {
    Frame f;
    f.yaw = (M_PI / 2) * i / (kFrames - 1);
    f.pose.rotor = i * 3 * M_PI / kFrames;
    return f;
}

Frame FightFrame(const MachineSheet& s, int i) {
    Frame f;
    f.pose.rotor = i * 3 * M_PI / kFrames;
    if (s.turns) {
        f.yaw = M_PI / 2;
    } else {
        f.pose.gunYaw = M_PI / 2;  // the pickup swings only its gun round
    }
    f.flash = i == s.landingFrame;
    const int since = (i - s.landingFrame + kFrames) % kFrames;
    if (since >= 1 && since <= 4) f.smoke = since;
    if (since == 1) f.pose.recoil = 0.25;
    return f;
}

Camera CameraFor(const MachineSheet& s, const Frame& f, double ox, double oy) {
    return Camera::Ortho(f.yaw, s.elevation, s.scale, ox, oy);
}

void PaintFrame(cairo_t* cr, const MachineSheet& s, const Frame& f, double ox, double oy) {
    const Model model = s.build(f.pose);
    const Camera cam = CameraFor(s, f, ox, oy);
    Render(cr, model, cam);
    if (s.rider) s.rider(cr, cam, f.pose);
    if (s.top) Render(cr, s.top(f.pose), cam);
    const Pt tip = cam.Project(MuzzleAt(s, f.pose));
    if (f.smoke > 0) {
        const double size = s.scale * (0.35 + 0.12 * f.smoke);
        SmokePuffs(cr, tip.x, tip.y - f.smoke * s.scale * 0.25, size, 3, 50 + f.smoke + s.kind * 7, Hex(0xb9b2a6));
    }
    if (f.flash) {
        // Fired at the viewer: a round burst on the muzzle.
        const double size = s.scale * (s.kind == 5 ? 1.25 : 0.85);
        cairo_save(cr);
        Star(cr, tip.x, tip.y, size, size * 0.45, 9, 0.2);
        SetColor(cr, Hex(0xff7a1a));
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0x8a2a06));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        Star(cr, tip.x, tip.y, size * 0.62, size * 0.3, 9, 0.5);
        SetColor(cr, Hex(0xffd23a));
        cairo_fill(cr);
        Ellipse(cr, tip.x, tip.y, size * 0.24, size * 0.24);
        SetColor(cr, Hex(0xfffbe0));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// Every frame of every picture must fit one pattern: measure them all.
Bounds MeasureAll(const MachineSheet& s, const std::vector<Frame>& frames) {
    Bounds all;
    auto add = [&](const Model& m, const Camera& cam) {
        const Bounds b = Measure(m, cam);
        all.x0 = std::min(all.x0, b.x0), all.y0 = std::min(all.y0, b.y0);
        all.x1 = std::max(all.x1, b.x1), all.y1 = std::max(all.y1, b.y1);
    };
    for (const Frame& f : frames) {
        add(s.build(f.pose), CameraFor(s, f, 0, 0));
        if (s.top) add(s.top(f.pose), CameraFor(s, f, 0, 0));
        for (const Vec3& p : s.riderReach) {
            const Pt q = CameraFor(s, f, 0, 0).Project(p);
            all.x0 = std::min(all.x0, q.x), all.y0 = std::min(all.y0, q.y);
            all.x1 = std::max(all.x1, q.x), all.y1 = std::max(all.y1, q.y);
        }
    }
    return all;
}

void AddMachine(std::vector<GraphicItem>& items, const MachineSheet& s) {
    std::vector<Frame> move, turn, fight;
    for (int i = 0; i < kFrames; ++i) {
        move.push_back(MoveFrame(i));
        turn.push_back(TurnFrame(i));
        fight.push_back(FightFrame(s, i));
    }
    std::vector<Frame> all = move;
    all.insert(all.end(), fight.begin(), fight.end());
    if (s.turns) all.insert(all.end(), turn.begin(), turn.end());
    const Bounds b = MeasureAll(s, all);
    const double margin = 2;
    const int pw = static_cast<int>(std::ceil(b.x1 - b.x0 + 2 * margin));
    const int ph = static_cast<int>(std::ceil(b.y1 - b.y0 + 2 * margin));
    const double ox = margin - b.x0, oy = margin - b.y0;

    // Each picture and its mirror: the "_back" ones face left.
    auto pair = [&](const char* suffix, const std::vector<Frame>& frames) {
        const std::string name = assets::EnemyPicture(s.kind, suffix);
        items.push_back(Strip(name, kFrames, pw, ph, [&](cairo_t* cr, int i) { PaintFrame(cr, s, frames[i], ox, oy); }));
        items.push_back(Mirrored(items.back(), name + "_back"));
    };
    pair("_move", move);
    pair("_fight", fight);
    if (s.turns) pair("_razvorot", turn);
}

constexpr double kJetElevation = 0.32, kJetScale = 12.5;

// The pickup's gunner: standing in the bed, side on while driving, facing
// the player behind his gun while firing.
void PaintGunner(cairo_t* cr, const Camera& cam, const MachinePose& pose) {
    const Rgb shirt = Hex(0x8a7d4e), skin = Hex(0xd9a273), scarf = Hex(0xf1ead8), check = Hex(0xc0392b);
    const double k = cam.scale / 17.0;
    const bool facing = pose.gunYaw > 0.1;
    const double z = facing ? -0.6 : 0.0, x = facing ? -1.3 : -1.95;
    const Pt hip = cam.Project({x, 1.25, z}), shoulder = cam.Project({x + (facing ? 0 : 0.08), 2.05, z});
    const Pt head = cam.Project({x + (facing ? 0 : 0.1), 2.42, z});
    const Pt grip = cam.Project(RotY(-pose.gunYaw) * (Vec3{-1.62, 2.18, 0} - Vec3{-1.3, 0, 0}) + Vec3{-1.3, 0, 0});
    if (facing) {
        Polygon(cr, {{hip.x - 5 * k, hip.y}, {shoulder.x - 7 * k, shoulder.y}, {shoulder.x + 7 * k, shoulder.y}, {hip.x + 5 * k, hip.y}});
        FillInk(cr, shirt, 1.1);
        for (const double side : {-1.0, 1.0})
            Capsule(cr, {shoulder.x + side * 6 * k, shoulder.y + 1.5 * k}, {grip.x + side * 2.5 * k, grip.y}, 3.2 * k, Shade(shirt, 0.9), 1.0);
    } else {
        Capsule(cr, hip, shoulder, 8 * k, shirt, 1.1);
        Capsule(cr, {shoulder.x, shoulder.y + 1.5 * k}, grip, 3.2 * k, Shade(shirt, 0.9), 1.0);
    }
    // Head wrapped in a chequered scarf, the face open.
    Ellipse(cr, head.x, head.y, 4.2 * k, 4.4 * k);
    FillInk(cr, scarf, 1.1);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, head.x - 3.5 * k, head.y + i * 2 * k);
        cairo_line_to(cr, head.x + 3.5 * k, head.y + i * 2 * k);
    }
    SetColor(cr, check);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    if (facing) {
        RoundRect(cr, head.x - 2.6 * k, head.y - 1.6 * k, 5.2 * k, 3.4 * k, 1.2 * k);
    } else {
        RoundRect(cr, head.x + 0.6 * k, head.y - 1.6 * k, 3.4 * k, 3.4 * k, 1.2 * k);
    }
    FillInk(cr, skin, 0.9);
    for (const double dx : facing ? std::vector<double>{-1.1, 1.1} : std::vector<double>{2.6}) {
        Ellipse(cr, head.x + dx * k, head.y - 0.3 * k, 0.6 * k, 0.7 * k);
        SetColor(cr, kInk);
        cairo_fill(cr);
    }
}

void AddPlanes(std::vector<GraphicItem>& items) {
    const Model jet = JetModel(Hex(0x8a97a3));
    // Seen from a little above, like every machine, so its wings read.
    const Camera probe = Camera::Ortho(0, kJetElevation, kJetScale, 0, 0);
    const Bounds b = Measure(jet, probe);
    const int w = static_cast<int>(std::ceil(b.x1 - b.x0)) + 22, h = static_cast<int>(std::ceil(b.y1 - b.y0)) + 6;
    auto paint = [&](cairo_t* cr) {
        const double ox = 20 - b.x0, oy = 3 - b.y0;
        const Camera cam = Camera::Ortho(0, kJetElevation, kJetScale, ox, oy);
        // Afterburner behind the nozzle.
        const Pt n = cam.Project({-4.9, 1.05, 0});
        Ellipse(cr, n.x - 8, n.y, 11, 4.5);
        SetColor(cr, Hex(0xff8a24));
        cairo_fill_preserve(cr);
        StrokeInk(cr, 1.0, Hex(0x9a3a08));
        Ellipse(cr, n.x - 5, n.y, 6, 2.5);
        SetColor(cr, Hex(0xfff0a8));
        cairo_fill(cr);
        Render(cr, jet, cam);
    };
    // The model flies right; "plane" is the one flying left.
    items.push_back(Strip("plane_", 1, w, h, [&](cairo_t* cr, int) { paint(cr); }));
    items.push_back(Mirrored(items.back(), "plane"));
}

void PaintRocket(cairo_t* cr) {
    // Drawn pointing right, then turned down along its fall (3 px right, 3 px down per frame).
    cairo_translate(cr, 26, 26);
    cairo_rotate(cr, M_PI / 4);
    // Exhaust flame.
    Polygon(cr, {{-13, -4}, {-27, 0}, {-13, 4}});
    FillInk(cr, Hex(0xff8a24), 1.0);
    Polygon(cr, {{-13, -2}, {-20, 0}, {-13, 2}});
    SetColor(cr, Hex(0xfff0a8));
    cairo_fill(cr);
    // Fins.
    Polygon(cr, {{-12, -3}, {-16, -9}, {-8, -3}});
    FillInk(cr, Hex(0x6b4a2b), 1.1);
    Polygon(cr, {{-12, 3}, {-16, 9}, {-8, 3}});
    FillInk(cr, Hex(0x6b4a2b), 1.1);
    // Body and nose.
    RoundRect(cr, -13, -4.5, 24, 9, 3);
    LinearFill(cr, 0, -4.5, Hex(0xc9ccc4), 0, 4.5, Hex(0x6d716b));
    cairo_fill_preserve(cr);
    StrokeInk(cr, 1.3);
    cairo_move_to(cr, 10, -4.5);
    cairo_curve_to(cr, 16, -4, 20, -1.5, 21, 0);
    cairo_curve_to(cr, 20, 1.5, 16, 4, 10, 4.5);
    cairo_close_path(cr);
    FillInk(cr, Hex(0xc23b22), 1.3);
    cairo_rectangle(cr, -4, -4.5, 2.5, 9);
    FillInk(cr, Hex(0xe9c23a), 0.8);
}

}  // namespace

void AddMachines(std::vector<GraphicItem>& items) {
    MachineSheet tank;
    tank.kind = 5;
    tank.body = Hex(0x6f7a3c);
    tank.build = [&](const MachinePose& p) { return TankModel(p, tank.body); };
    tank.muzzle = {4.5, 1.78, 0};
    tank.gunPivot = {-0.2, 0, 0};
    tank.scale = 15.5;
    AddMachine(items, tank);

    MachineSheet armoured;
    armoured.kind = 6;
    armoured.body = Hex(0x5d6875);
    armoured.build = [&](const MachinePose& p) { return ArmouredTruckModel(p, armoured.body); };
    armoured.muzzle = {1.9, 2.24, 0};
    armoured.gunPivot = {-0.6, 0, 0};
    armoured.scale = 16.5;
    AddMachine(items, armoured);

    MachineSheet pickup;
    pickup.kind = 7;
    pickup.body = Hex(0xb0432b);
    pickup.build = [&](const MachinePose& p) { return PickupModel(p, pickup.body); };
    pickup.top = PickupGunModel;
    pickup.rider = PaintGunner;
    pickup.riderReach = {{-1.85, 2.72, 0}, {-1.3, 2.72, -0.6}};
    pickup.muzzle = {0.55, 2.23, 0};
    pickup.gunPivot = {-1.3, 0, 0};
    pickup.scale = 17;
    pickup.turns = false;
    AddMachine(items, pickup);

    MachineSheet heli;
    heli.kind = 8;
    heli.body = Hex(0x55633f);
    heli.build = [&](const MachinePose& p) { return HelicopterModel(p, heli.body); };
    heli.muzzle = {3.75, 0.52, 0};
    heli.gunPivot = {0, 0, 0};
    heli.scale = 9.8;
    heli.elevation = 0.12;
    heli.landingFrame = 0;
    AddMachine(items, heli);

    AddPlanes(items);
    items.push_back(Strip("roket_", 1, 52, 52, [](cairo_t* cr, int) { PaintRocket(cr); }));
    items.push_back(Mirrored(items.back(), "roket"));
}

}  // namespace grostan::gen::art
