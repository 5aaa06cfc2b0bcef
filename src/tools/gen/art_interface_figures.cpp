/*
 * Fills figure silhouettes with the caller's current source and draws a gun sight. Each figure
 * function opens a Frame that moves the origin to (x, ground), scales by the pose and flips x when
 * mirrored. Figure units then run right from the ground point, with y negative above it. Every
 * part is filled as its own path, and the Frame's destructor restores the matrix when the function
 * returns. The reticle uses screen units and its own colour inside a save and restore.
 */
#include "art_interface_figures.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace grostan::gen::iface {

namespace {

using Points = std::initializer_list<std::pair<double, double>>;

// Fills at once, so each call is a shape of its own and leaves the path empty.
void Polygon(cairo_t* cr, Points pts) {
    bool first = true;
    for (const auto& [x, y] : pts) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The new sub-path stops the arc from joining any point already on the path.
void Disc(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Offsets both ends by the unit normal times half the thickness: from (0, 0) to (10, 0) with
// thickness 2, the corners are (0, 1), (10, 1), (10, -1) and (0, -1).
void Bar(cairo_t* cr, double x1, double y1, double x2, double y2, double thickness) {
    const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    const double nx = -dy / len * thickness / 2, ny = dx / len * thickness / 2;
    Polygon(cr, {{x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}});
}

// Shapes are filled one by one in figure units (overlapping parts of one
// figure must not cancel out, as opposite windings would in a single path).
class Frame {
public:
    // Saves only the matrix; the source, line width and path are left untouched.
    Frame(cairo_t* cr, const Pose& p) : cr_(cr) {
        cairo_get_matrix(cr, &saved_);
        cairo_translate(cr, p.x, p.ground);
        // A negative x scale mirrors the figure about its own x.
        cairo_scale(cr, p.mirror ? -p.scale : p.scale, p.scale);
    }
    ~Frame() { cairo_set_matrix(cr_, &saved_); }

private:
    cairo_t* cr_;
    cairo_matrix_t saved_;
};

}  // namespace

void TankFill(cairo_t* cr, const Pose& p) {
    Frame f(cr, p);
    cairo_new_sub_path(cr);
    // Each arc adds a line from the current point, so the left and right half circles join along
    // the top, and closing the path runs back along the bottom: a track 18 units tall resting on
    // the ground.
    cairo_arc(cr, -42, -9, 9, M_PI / 2, 1.5 * M_PI);
    cairo_arc(cr, 40, -9, 9, -M_PI / 2, M_PI / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
    Polygon(cr, {{-50, -15}, {-44, -25}, {40, -25}, {52, -15}});
    Polygon(cr, {{-26, -24}, {-22, -36}, {10, -39}, {22, -33}, {25, -24}});
    Polygon(cr, {{18, -34}, {62, -33}, {62, -29}, {18, -28}});
    Polygon(cr, {{-14, -37}, {-12, -43}, {-2, -43}, {0, -38}});
}

void HelicopterFill(cairo_t* cr, const Pose& p) {
    Frame f(cr, p);
    cairo_save(cr);
    // The unit circle becomes an ellipse with radii 28 and 12 centred at (14, -17); the restore
    // drops that scale before the other parts are drawn.
    cairo_translate(cr, 14, -17);
    cairo_scale(cr, 28, 12);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
    Polygon(cr, {{-10, -24}, {-64, -21}, {-64, -17}, {-8, -10}});
    Polygon(cr, {{-66, -21}, {-74, -34}, {-67, -34}, {-58, -20}});
    Disc(cr, -66, -20, 6);
    Polygon(cr, {{10, -33}, {16, -33}, {16, -28}, {10, -28}});
    Polygon(cr, {{-48, -36}, {66, -34}, {66, -32}, {-48, -33}});
    // The skid's underside lies at y 0, on the ground line.
    Polygon(cr, {{-6, -2}, {40, -2}, {44, -5}, {44, -3}, {40, 0}, {-6, 0}});
    Bar(cr, 4, -6, 2, -1, 2);
    Bar(cr, 28, -6, 30, -1, 2);
    Polygon(cr, {{36, -18}, {52, -14}, {52, -12}, {36, -13}});
}

void SoldierFill(cairo_t* cr, const Pose& p, double stride) {
    Frame f(cr, p);
    Disc(cr, 1, -52, 5);
    cairo_new_sub_path(cr);
    // Angles from pi to two pi pass over the top, since y grows downward.
    cairo_arc(cr, 1, -54, 7.5, M_PI, 2 * M_PI);
    cairo_line_to(cr, 9.5, -53);
    cairo_line_to(cr, -7.5, -53);
    cairo_close_path(cr);
    cairo_fill(cr);
    Polygon(cr, {{-6, -46}, {6, -46}, {8, -26}, {-5, -26}});
    // Legs part by the stride.
    Polygon(cr, {{-5, -27}, {1, -27}, {-2 - stride, 0}, {-8 - stride, 0}});
    Polygon(cr, {{1, -27}, {7, -27}, {8 + stride, 0}, {2 + stride, 0}});
    Polygon(cr, {{-8 - stride, -3}, {-1 - stride, -3}, {-1 - stride, 0}, {-9 - stride, 0}});
    Polygon(cr, {{2 + stride, -3}, {11 + stride, -3}, {11 + stride, 0}, {2 + stride, 0}});
    // Arms and rifle held at the shoulder.
    Polygon(cr, {{2, -45}, {16, -41}, {16, -38}, {2, -38}});
    Bar(cr, -4, -40, 30, -44, 3.2);
    Polygon(cr, {{-7, -43}, {0, -43}, {0, -36}, {-7, -38}});
    Polygon(cr, {{10, -42}, {13, -42}, {12, -36}, {9, -36}});
}

void PickupFill(cairo_t* cr, const Pose& p) {
    Frame f(cr, p);
    Disc(cr, -30, -9, 9);
    Disc(cr, 30, -9, 9);
    Polygon(cr, {{-50, -10}, {-50, -26}, {4, -26}, {10, -40}, {30, -40}, {40, -28}, {50, -25}, {50, -10}});
    // Machine gun on a post in the bed.
    Polygon(cr, {{-24, -26}, {-20, -26}, {-20, -38}, {-24, -38}});
    Bar(cr, -30, -40, 4, -44, 3);
    Polygon(cr, {{-26, -44}, {-16, -44}, {-16, -37}, {-26, -37}});
}

void ArmouredTruckFill(cairo_t* cr, const Pose& p) {
    Frame f(cr, p);
    // Wheels of radius 10 centred at y -10 touch the ground.
    for (const double x : {-34.0, -6.0, 32.0}) Disc(cr, x, -10, 10);
    Polygon(cr, {{-52, -12}, {-52, -42}, {20, -42}, {34, -30}, {52, -27}, {52, -12}});
    Polygon(cr, {{-30, -42}, {-28, -48}, {-12, -48}, {-10, -42}});
    Bar(cr, -14, -46, 6, -47, 2.5);
}

void PalmFill(cairo_t* cr, const Pose& p) {
    Frame f(cr, p);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -5, 0);
    cairo_curve_to(cr, -4, -40, 2, -80, 12, -108);
    cairo_line_to(cr, 16, -106);
    cairo_curve_to(cr, 8, -80, 4, -40, 5, 0);
    cairo_close_path(cr);
    cairo_fill(cr);
    const double fronds[][4] = {{-40, -96, -20, -122}, {-34, -80, -12, -112}, {50, -100, 34, -126},
                                {46, -82, 36, -118}, {8, -130, -4, -126}, {-8, -112, -30, -120}};
    // Each frond runs from the crown out to its tip and comes back through a point offset from the
    // tip, ending just below where it started.
    for (const auto& fr : fronds) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 14, -108);
        cairo_curve_to(cr, fr[2], fr[3], fr[0], fr[1], fr[0], fr[1]);
        cairo_curve_to(cr, fr[0] + 6, fr[1] - 4, fr[2] + 2, fr[3] + 8, 14, -104);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void MemorialFill(cairo_t* cr, const Pose& p) {
    Frame f(cr, p);
    // Rifle upside down, bayonet in the earth.
    Polygon(cr, {{-2, 0}, {2, 0}, {2, -70}, {-2, -70}});
    Polygon(cr, {{-4, -70}, {4, -70}, {7, -96}, {-5, -96}});
    Polygon(cr, {{2, -40}, {9, -40}, {9, -50}, {2, -56}});
    // Helmet hung on the butt.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 1, -94, 14, M_PI, 2 * M_PI);
    cairo_line_to(cr, 17, -93);
    cairo_line_to(cr, 17, -90);
    cairo_line_to(cr, -15, -90);
    cairo_line_to(cr, -15, -93);
    cairo_close_path(cr);
    cairo_fill(cr);
    // A mound of earth.
    cairo_new_sub_path(cr);
    // Closing the curve draws the mound's flat base at y 2.
    cairo_move_to(cr, -40, 2);
    cairo_curve_to(cr, -26, -8, 26, -8, 40, 2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Line widths follow r but never drop below 1: with r 120 the two rings are 3 and 2 wide and the
// hairs 4.
void DrawReticle(cairo_t* cr, double cx, double cy, double r, double red, double green, double blue, double alpha) {
    cairo_save(cr);
    cairo_set_source_rgba(cr, red, green, blue, alpha);
    cairo_set_line_width(cr, std::max(1.0, r / 40));
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, std::max(1.0, r / 60));
    cairo_arc(cr, cx, cy, r * 0.62, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_width(cr, std::max(1.0, r / 30));
    for (int i = 0; i < 4; ++i) {
        const double a = i * M_PI / 2, c = std::cos(a), s = std::sin(a);
        cairo_move_to(cr, cx + c * r * 1.15, cy + s * r * 1.15);
        cairo_line_to(cr, cx + c * r * 0.18, cy + s * r * 0.18);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, std::max(1.0, r / 60));
    // Ticks stand only along the right and lower hairs, spaced 0.18 r apart.
    for (int i = 1; i <= 4; ++i) {
        const double d = r * 0.18 * i;
        cairo_move_to(cr, cx + d, cy - r * 0.04);
        cairo_line_to(cr, cx + d, cy + r * 0.04);
        cairo_move_to(cr, cx - r * 0.04, cy + d);
        cairo_line_to(cr, cx + r * 0.04, cy + d);
    }
    cairo_stroke(cr);
    // The restore puts back the caller's source and line width.
    cairo_arc(cr, cx, cy, std::max(1.5, r / 45), 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace grostan::gen::iface
