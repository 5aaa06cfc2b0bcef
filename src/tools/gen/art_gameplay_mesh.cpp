/*
 * Builds models from convex prisms and paints them with cairo as flat-shaded, ink-outlined
 * polygons. The builders (Prism and its wrappers Side, Plan, Box, Cylinder, Wheel) append a Part
 * to parts_ and return a reference to it, so callers can add decals or change fields. Mark records
 * the current part count, and Transform and Raise later act on every part added after it. Render
 * orders the parts by the camera depth of each part's bounding-box centre plus depthBias, then
 * paints them from back to front. For each part it draws the lit front faces with their decals,
 * then a silhouette stroke around the 2-D convex hull of all the part's projected vertices.
 */
#include "art_gameplay_mesh.h"

#include <algorithm>
#include <cmath>

namespace grostan::gen::art {

double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// A zero-length vector is returned unchanged rather than divided by zero.
Vec3 Normalize(Vec3 a) {
    const double len = std::sqrt(Dot(a, a));
    return len > 0 ? a * (1.0 / len) : a;
}

// Row-major: each output component is row i of m dotted with v.
Vec3 Mat3::operator*(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// Computes r = this * o, so r applied to a vector applies o first and then this.
Mat3 Mat3::operator*(const Mat3& o) const {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
}

// Right-handed turn about x that fills only the y/z block of the identity; a = pi/2 maps (0,1,0)
// to (0,0,1).
Mat3 RotX(double a) {
    Mat3 r;
    r.m[1][1] = std::cos(a), r.m[1][2] = -std::sin(a);
    r.m[2][1] = std::sin(a), r.m[2][2] = std::cos(a);
    return r;
}

// Right-handed turn about y; a = pi/2 maps (1,0,0) to (0,0,-1).
Mat3 RotY(double a) {
    Mat3 r;
    r.m[0][0] = std::cos(a), r.m[0][2] = std::sin(a);
    r.m[2][0] = -std::sin(a), r.m[2][2] = std::cos(a);
    return r;
}

// Right-handed turn about z; a = pi/2 maps (1,0,0) to (0,1,0).
Mat3 RotZ(double a) {
    Mat3 r;
    r.m[0][0] = std::cos(a), r.m[0][1] = -std::sin(a);
    r.m[1][0] = std::sin(a), r.m[1][1] = std::cos(a);
    return r;
}

// Picks the face whose normal has the largest dot product with the normalised request, so `normal`
// need not be unit length. Starting at -2, below any dot of two unit vectors, means the first face
// is always a candidate. The strict > keeps the earlier face on a tie. A part with no faces drops
// the decal.
void AddDecal(Part& part, Vec3 normal, Decal decal) {
    Face* best = nullptr;
    double bestDot = -2;
    for (Face& f : part.faces) {
        const double d = Dot(f.normal, Normalize(normal));
        if (d > bestDot) bestDot = d, best = &f;
    }
    if (best) best->decals.push_back(std::move(decal));
}

// Profile point (x, y) maps to origin + u*x + v*y, so u and v scale the profile as well as orient
// it. The two caps sit at distances n0 and n1 along n, and each profile edge gives one quad side.
// Each side normal starts as edge × n and is flipped if it points towards the mean centre of the
// profile, so either winding works. For a unit square extruded over z 0..1, the first edge gives
// (0,-1,0), which points away from the centre (0.5,0.5,0.5) and is kept. The caps face outward
// only when n0 < n1.
Part& Model::Prism(const std::vector<Pt>& profile, Vec3 origin, Vec3 u, Vec3 v, double n0, double n1, Rgb color) {
    const Vec3 n = Normalize(Cross(u, v));
    auto at = [&](const Pt& p, double d) { return origin + u * p.x + v * p.y + n * d; };
    Vec3 centre;
    for (const Pt& p : profile) centre = centre + at(p, (n0 + n1) / 2);
    centre = centre * (1.0 / profile.size());

    Part part;
    part.color = color;
    Face cap0, cap1;
    for (const Pt& p : profile) {
        cap0.pts.push_back(at(p, n0));
        cap1.pts.push_back(at(p, n1));
    }
    cap0.normal = n * -1.0;
    cap1.normal = n;
    part.faces.push_back(cap0);
    part.faces.push_back(cap1);
    for (size_t i = 0; i < profile.size(); ++i) {
        const Pt& a = profile[i];
        const Pt& b = profile[(i + 1) % profile.size()];
        Face side;
        side.pts = {at(a, n0), at(b, n0), at(b, n1), at(a, n1)};
        Vec3 out = Normalize(Cross(side.pts[1] - side.pts[0], n));
        const Vec3 mid = (side.pts[0] + side.pts[2]) * 0.5;
        if (Dot(out, mid - centre) < 0) out = out * -1.0;
        side.normal = out;
        part.faces.push_back(side);
    }
    // The part is pushed as a copy and the returned reference points into parts_. That reference
    // stays valid only until parts_ next grows.
    parts_.push_back(part);
    return parts_.back();
}

Part& Model::Side(const std::vector<Pt>& xy, double z0, double z1, Rgb color) {
    // u = x and v = y give n = +z, so the cap at z0 faces -z and the cap at z1 faces +z.
    return Prism(xy, {}, {1, 0, 0}, {0, 1, 0}, z0, z1, color);
}

Part& Model::Plan(const std::vector<Pt>& xz, double y0, double y1, Rgb color) {
    // (1,0,0) x (0,0,1) points down, so the sweep runs over -y.
    return Prism(xz, {}, {1, 0, 0}, {0, 0, 1}, -y1, -y0, color);
}

Part& Model::Box(Vec3 lo, Vec3 hi, Rgb color) {
    // Outward cap normals rely on lo being below hi in every component.
    return Side({{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}}, lo.z, hi.z, color);
}

// Builds the frame u, v, axis around a→b. The helper vector switches to x when the axis is nearly
// along y, so the cross product does not vanish. Because u ⟂ axis, Prism's u × v equals axis, so
// the sweep runs from a over the length |b - a|. Ring angles are offset by half a step; with sides
// = 4 the corners sit at 45°, leaving flat edges along u and v. inkEdges is turned off, so only
// the silhouette gets ink.
Part& Model::Cylinder(Vec3 a, Vec3 b, double radius, int sides, Rgb color) {
    const Vec3 axis = Normalize(b - a);
    const Vec3 helper = std::fabs(axis.y) < 0.9 ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 u = Normalize(Cross(helper, axis));
    const Vec3 v = Cross(axis, u);
    std::vector<Pt> ring;
    for (int i = 0; i < sides; ++i) {
        const double t = 2 * M_PI * (i + 0.5) / sides;
        ring.push_back({radius * std::cos(t), radius * std::sin(t)});
    }
    Part& p = Prism(ring, a, u, v, 0, std::sqrt(Dot(b - a, b - a)), color);
    p.inkEdges = false;
    return p;
}

// Only the two caps have |normal.z| ≥ 0.9, because the side normals lie in the xy plane. Each cap
// gets a 14-point hub disc at 0.58 of the radius in the cap plane z. It also gets three hexagonal
// bolts at 0.33 of the radius, placed at angle spin + k·120°.
Part& Model::Wheel(Vec3 c, double radius, double halfWidth, double spin, Rgb tyre, Rgb hub) {
    Part& p = Cylinder({c.x, c.y, c.z - halfWidth}, {c.x, c.y, c.z + halfWidth}, radius, 18, tyre);
    for (Face& f : p.faces) {
        if (std::fabs(f.normal.z) < 0.9) continue;
        const double z = f.normal.z > 0 ? c.z + halfWidth : c.z - halfWidth;
        Decal rim{{}, hub, true, 1.0};
        for (int i = 0; i < 14; ++i) {
            const double t = 2 * M_PI * i / 14;
            rim.pts.push_back({c.x + radius * 0.58 * std::cos(t), c.y + radius * 0.58 * std::sin(t), z});
        }
        f.decals.push_back(rim);
        // Bolts that turn with the wheel: the eye reads them as rolling.
        for (int k = 0; k < 3; ++k) {
            const double t = spin + 2 * M_PI * k / 3;
            const Vec3 bc{c.x + radius * 0.33 * std::cos(t), c.y + radius * 0.33 * std::sin(t), z};
            Decal bolt{{}, Shade(hub, 0.45), true, 0};
            for (int i = 0; i < 6; ++i) {
                const double s = 2 * M_PI * i / 6;
                bolt.pts.push_back({bc.x + radius * 0.1 * std::cos(s), bc.y + radius * 0.1 * std::sin(s), z});
            }
            f.decals.push_back(bolt);
        }
    }
    return p;
}

// Points are rotated about the pivot and then shifted by offset. Normals are only rotated, because
// they are directions. A mark of 0 moves the whole model, and parts added later are unaffected.
// For nested marks, a Transform on the inner mark followed by one on the outer mark composes inner
// first.
void Model::Transform(size_t mark, const Mat3& rot, Vec3 pivot, Vec3 offset) {
    auto move = [&](Vec3 p) { return rot * (p - pivot) + pivot + offset; };
    for (size_t i = mark; i < parts_.size(); ++i)
        for (Face& f : parts_[i].faces) {
            for (Vec3& p : f.pts) p = move(p);
            f.normal = rot * f.normal;
            for (Decal& d : f.decals)
                for (Vec3& p : d.pts) p = move(p);
        }
}

// Render sorts by ascending depth, so a positive bias makes these parts paint later, over their
// neighbours.
void Model::Raise(size_t mark, double bias) {
    for (size_t i = mark; i < parts_.size(); ++i) parts_[i].depthBias += bias;
}

// The product applies the yaw about y first and then the tilt about x. With yaw = pi/2,
// RotY(-pi/2) sends the nose (1,0,0) to (0,0,1), towards the viewer. A positive elevation tips
// model up towards +z, which exposes the tops.
Camera Camera::Ortho(double yaw, double elevation, double scale, double ox, double oy) {
    Camera c;
    c.rot = RotX(elevation) * RotY(-yaw);
    c.scale = scale;
    c.ox = ox;
    c.oy = oy;
    return c;
}

// Screen y is flipped because view y points up while cairo y grows downward. In perspective the
// distance to the eye is clamped to 1e-3 or more, so a point at the eye plane does not divide by
// zero.
Pt Camera::Project(Vec3 p) const {
    const Vec3 v = rot * p;
    if (!perspective) return {ox + scale * v.x, oy - scale * v.y};
    const double k = scale / std::max(1e-3, eyeZ - v.z);
    return {ox + k * v.x, oy - k * v.y};
}

// In both modes a larger value means nearer: view z in orthographic, and the negated distance to
// the eye in perspective.
double Camera::Depth(Vec3 p) const {
    const Vec3 v = rot * p;
    if (!perspective) return v.z;
    const Vec3 d = v - Vec3{0, 0, eyeZ};
    return -std::sqrt(Dot(d, d));
}

namespace {

// Monotone chain over the points sorted by x and then y. Turns with cross ≤ 0 are popped, so
// collinear points are dropped. Fewer than three points are returned sorted and unchanged.
std::vector<Pt> Hull(std::vector<Pt> pts) {
    std::sort(pts.begin(), pts.end(), [](const Pt& a, const Pt& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return pts;
    auto cross = [](const Pt& o, const Pt& a, const Pt& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Pt> h(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    // The upper chain starts at t = k + 1, so popping never eats into the lower chain. The final
    // resize drops the repeated first point.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    h.resize(k - 1);
    return h;
}

// Back-face test: in orthographic the rotated normal must point towards +z. In perspective it must
// point towards the eye from the face's first vertex, so each face needs at least one point.
bool Visible(const Camera& cam, const Face& f) {
    const Vec3 n = cam.rot * f.normal;
    if (!cam.perspective) return n.z > 1e-6;
    const Vec3 p = cam.rot * f.pts[0];
    return Dot(n, Vec3{0, 0, cam.eyeZ} - p) > 1e-9;
}

// Closing is used for filled shapes; line decals stay open.
void Path(cairo_t* cr, const Camera& cam, const std::vector<Vec3>& pts, bool close) {
    cairo_new_path(cr);
    for (size_t i = 0; i < pts.size(); ++i) {
        const Pt s = cam.Project(pts[i]);
        if (i == 0)
            cairo_move_to(cr, s.x, s.y);
        else
            cairo_line_to(cr, s.x, s.y);
    }
    if (close) cairo_close_path(cr);
}

}  // namespace

void Render(cairo_t* cr, const Model& model, const Camera& cam) {
    struct Item {
        const Part* part;
        double depth;
        size_t order;
    };
    std::vector<Item> items;
    for (size_t i = 0; i < model.parts().size(); ++i) {
        const Part& p = model.parts()[i];
        // The centre of the part's box: a vertex mean leans towards the detailed end.
        Vec3 lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
        for (const Face& f : p.faces)
            for (const Vec3& v : f.pts) {
                lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
                hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
            }
        items.push_back({&p, cam.Depth((lo + hi) * 0.5) + p.depthBias, i});
    }
    // stable_sort keeps insertion order for parts at equal depth, and ascending depth paints the
    // far parts first.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });

    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const Item& it : items) {
        const Part& part = *it.part;
        std::vector<Pt> outline;
        for (const Face& f : part.faces) {
            // Vertices are collected before the visibility test, so the hull also covers hidden
            // faces and traces the whole silhouette.
            for (const Vec3& v : f.pts) outline.push_back(cam.Project(v));
            if (!Visible(cam, f)) continue;
            const double light = Dot(Normalize(cam.rot * f.normal), cam.light);
            // The light is taken in view space. For example, light = 1 gives k = 1.16, light = 0.4
            // gives 0.86, and a face turned fully away gives 0.54.
            const double k = 0.66 + 0.5 * std::max(0.0, light) - 0.12 * std::max(0.0, -light);
            const Rgb c = Shade(part.color, k);
            Path(cr, cam, f.pts, true);
            SetColor(cr, c);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.7);
            cairo_stroke_preserve(cr);  // hides hairline seams between faces
            // A second, darker stroke drawn over the seam stroke; with the default ink of 1.3 it
            // is 0.91 px wide.
            if (part.inkEdges) {
                SetColor(cr, Mix(kInk, c, 0.25));
                cairo_set_line_width(cr, part.ink * 0.7);
                cairo_stroke(cr);
            }
            // Clears the path that the preserve call left behind when inkEdges is false, so the
            // decals start from an empty path.
            cairo_new_path(cr);
            for (const Decal& d : f.decals) {
                Path(cr, cam, d.pts, d.fill);
                // Decals follow their face's shading, capped at 1.15 so bright colours do not wash
                // out.
                SetColor(cr, Shade(d.color, std::min(1.15, k)));
                // A filled decal with width > 0 gets an ink outline, while width 0 means fill
                // only. An unfilled decal is an open polyline stroked in its own colour.
                if (d.fill) {
                    if (d.width > 0) {
                        cairo_fill_preserve(cr);
                        SetColor(cr, kInk);
                        cairo_set_line_width(cr, d.width);
                        cairo_stroke(cr);
                    } else {
                        cairo_fill(cr);
                    }
                } else {
                    cairo_set_line_width(cr, d.width);
                    cairo_stroke(cr);
                }
            }
        }
        // The silhouette is drawn last for each part, so it lies over all of that part's faces and
        // decals.
        if (part.ink > 0) {
            Polygon(cr, Hull(outline));
            SetColor(cr, kInk);
            cairo_set_line_width(cr, part.ink);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

// Covers every vertex, hidden faces included. An empty model leaves the inverted 1e9 / -1e9
// defaults.
Bounds Measure(const Model& model, const Camera& cam) {
    Bounds b;
    for (const Part& p : model.parts())
        for (const Face& f : p.faces)
            for (const Vec3& v : f.pts) {
                const Pt s = cam.Project(v);
                b.x0 = std::min(b.x0, s.x), b.x1 = std::max(b.x1, s.x);
                b.y0 = std::min(b.y0, s.y), b.y1 = std::max(b.y1, s.y);
            }
    return b;
}

}  // namespace grostan::gen::art
