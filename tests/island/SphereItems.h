#pragma once
// Items for the island's tests, benchmarks and fuzz targets: a kind of a
// name and a height whose items carry a collision sphere of the kind's radius
// around their position (none for radius 0).

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "physics/Sphere.h"

namespace island_testing {

class SphereItem : public item::Item {
public:
    SphereItem(item::ItemDefinition* definition, float radius) : item::Item(definition) {
        if (radius > 0.0f) {
            m_sphere = new physics::Sphere(position(), radius);
            addCollisionShape(m_sphere);
        }
    }
    void setPosition(const math::Vector3D& position) override {
        item::Item::setPosition(position);
        if (m_sphere) m_sphere->sphere.center = position;
    }

private:
    physics::Sphere* m_sphere = nullptr;
};

class SphereItemKind : public item::ItemDefinition {
public:
    SphereItemKind(const char16_t* name, float height, float radius) : m_radius(radius) {
        bang::Dictionary dictionary;
        dictionary.insert(Symbol(u"name"), bang::Token(Symbol(name)));
        read(dictionary);
        setVisualHeight(height);
    }
    item::Item* createItem() override { return new SphereItem(this, m_radius); }

    float radius() const { return m_radius; }

private:
    float m_radius;
};

}  // namespace island_testing
