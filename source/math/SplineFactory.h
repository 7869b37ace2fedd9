#pragma once
// Splines made from their data form: "type" names the kind, the rest is read by
// the new spline's read(). The caller owns the result.

namespace bang {
class Dictionary;
}

namespace math {

class Spline2D;
class Spline3D;

// A math::BSpline2D for "bSpline2D", a math::CatmullRomSpline2D for
// "catmullRom2D". Null, with one log line, when "type" is missing, not a
// symbol or names another kind.
Spline2D* createSpline2D(const bang::Dictionary& dictionary);
// The same with "bSpline3D" and "catmullRom3D".
Spline3D* createSpline3D(const bang::Dictionary& dictionary);

}  // namespace math
