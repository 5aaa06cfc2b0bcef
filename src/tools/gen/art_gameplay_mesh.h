#pragma once
// A tiny flat-shaded 3-D kit for the machines (tanks, trucks, helicopter,
// plane, wrecks, the player's rifle): convex prisms drawn back to front with
// ink outlines. Turning a machine towards the player is then one parameter,
// and every view of it stays the same machine.

#include <cairo.h>

#include <vector>

#include "art_gameplay_draw.h"

namespace grostan::gen::art {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
Vec3 Normalize(Vec3 a);

// Row-major 3 x 3 rotation.
struct Mat3 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 operator*(Vec3 v) const;
    Mat3 operator*(const Mat3& o) const;
};
Mat3 RotX(double a);
Mat3 RotY(double a);
Mat3 RotZ(double a);

// Lines or shapes painted on a face (wheel spokes, windows, markings),
// shown only while their face is.
struct Decal {
    std::vector<Vec3> pts;
    Rgb color;
    bool fill = true;
    double width = 1.0;  // stroke width in pixels (outline of a filled decal)
};

struct Face {
    std::vector<Vec3> pts;
    Vec3 normal;
    std::vector<Decal> decals;
};

struct Part {
    std::vector<Face> faces;
    Rgb color;
    bool inkEdges = true;  // ink on every face edge; round parts outline only their silhouette
    double depthBias = 0;  // nudges the back-to-front order where centroids mislead
    double ink = 1.3;
};

// Paints a decal on the face of `part` whose normal is closest to `normal`.
void AddDecal(Part& part, Vec3 normal, Decal decal);

// Model space: x forward, y up, z towards the viewer when the machine drives right.
class Model {
public:
    // A convex profile (u, v) swept along u x v between n0 and n1.
    Part& Prism(const std::vector<Pt>& profile, Vec3 origin, Vec3 u, Vec3 v, double n0, double n1, Rgb color);
    // Profile in the side plane (x, y), extruded across z0..z1.
    Part& Side(const std::vector<Pt>& xy, double z0, double z1, Rgb color);
    // Profile in the ground plane (x, z), extruded over y0..y1.
    Part& Plan(const std::vector<Pt>& xz, double y0, double y1, Rgb color);
    Part& Box(Vec3 lo, Vec3 hi, Rgb color);
    // A round rod from a to b.
    Part& Cylinder(Vec3 a, Vec3 b, double radius, int sides, Rgb color);
    // A wheel turning about z; `spin` turns its hub decal.
    Part& Wheel(Vec3 centre, double radius, double halfWidth, double spin, Rgb tyre, Rgb hub);

    size_t Mark() const { return parts_.size(); }
    // Moves the parts added since `mark` (a turret turning, a rotor spinning).
    void Transform(size_t mark, const Mat3& rot, Vec3 pivot, Vec3 offset = {});
    // Draws the parts added since `mark` later (a turret sits on its hull).
    void Raise(size_t mark, double bias);

    const std::vector<Part>& parts() const { return parts_; }

private:
    std::vector<Part> parts_;
};

// Orthographic or perspective view with a fixed sun.
struct Camera {
    Mat3 rot;            // model -> view (view: x right, y up, z towards the viewer)
    double scale = 1;    // pixels per model unit (orthographic) or focal length (perspective)
    double ox = 0, oy = 0;
    bool perspective = false;
    double eyeZ = 0;     // perspective: eye on the view z axis
    Vec3 light = Normalize({-0.45, 0.75, 0.55});

    // Yaw turns the machine towards the viewer (pi/2 = nose at the viewer),
    // elevation tilts the view from above.
    static Camera Ortho(double yaw, double elevation, double scale, double ox, double oy);
    Pt Project(Vec3 modelPoint) const;
    double Depth(Vec3 modelPoint) const;
};

void Render(cairo_t* cr, const Model& model, const Camera& camera);

struct Bounds {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
};
Bounds Measure(const Model& model, const Camera& camera);

}  // namespace grostan::gen::art
