#pragma once
// Items for the island's tests, benchmarks and fuzz targets: a kind of a
// name and a height whose items carry a collision sphere of the kind's radius
// around their position (none for radius 0). The kind's picture is a 2 wide
// billboard standing on the item's position, as high as the kind.

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "item/Item.h"
#include "item/ItemDefinition.h"

namespace island_testing {

class SphereItemKind : public item::ItemDefinition {
public:
    SphereItemKind(const char16_t* name, float height, float radius) : m_radius(radius) {
        read(description(name, height, radius));
    }

    float radius() const { return m_radius; }

private:
    static bang::Dictionary description(const char16_t* name, float height, float radius) {
        bang::Dictionary picture;
        picture.insert(Symbol(u"size"), math::Vector2D(2.0f, height).toArray());
        picture.insert(Symbol(u"centered"), bang::Token(Symbol(u"false")));
        picture.insert(Symbol(u"center"), math::Vector2D(1.0f, 0.0f).toArray());
        bang::Dictionary kind;
        kind.insert(Symbol(u"name"), bang::Token(Symbol(name)));
        kind.insert(Symbol(u"billboard"), bang::Token(picture));
        if (radius > 0.0f) {
            bang::Dictionary sphere;
            sphere.insert(Symbol(u"type"), bang::Token(Symbol(u"sphere")));
            sphere.insert(Symbol(u"radius"), bang::Token(radius));
            bang::Dictionary element;
            element.insert(Symbol(u"geometry"), bang::Token(sphere));
            bang::Array shapes;
            shapes.append(bang::Token(element));
            kind.insert(Symbol(u"geometry"), bang::Token(shapes));
        }
        return kind;
    }

    float m_radius;
};

}  // namespace island_testing
