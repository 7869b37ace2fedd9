#pragma once
// math::Bounds2D: a two-dimensional area (a rectangle or a circle) that a widget
// or a piece reads from its data and asks for hit and overlap tests.
//
// The base answers false to every test and reads nothing; math::Rectangle and
// math::Circle override them. Objects made by makeBounds2D belong to the caller,
// which deletes them through the virtual destructor.

namespace bang {
class Dictionary;
}

namespace math {

class Circle;
class Point;
class Rectangle;
class Vector2D;

class Bounds2D {
public:
    virtual ~Bounds2D();

    // Reads the area's keys; an absent key leaves its member unchanged.
    virtual void read(const bang::Dictionary& dictionary);
    virtual bool intersects(const Rectangle& rectangle) const;
    virtual bool intersects(const Circle& circle) const;
    virtual bool contains(const Vector2D& point) const;
    virtual bool contains(const Point& point) const;
    virtual Rectangle boundingRectangle() const = 0;
};

// A new default math::Circle or math::Rectangle, chosen by the symbol under
// "type" ("circle" or "rectangle"), read from the same dictionary. Null, with
// one log line, when "type" is missing, not a symbol or names neither kind.
Bounds2D* makeBounds2D(const bang::Dictionary& dictionary);

}  // namespace math
