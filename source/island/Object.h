#pragma once
// island::Object: the base of everything placed on an island and kept in its
// object list (animals, items, island effects): a guid, a position, a facing,
// a rotation in the screen plane, script variables, the skeleton that draws it
// and its clock, a removal mark, the water-ripple timer and a tint. The island
// owns the list, links the objects into it, updates, draws, saves and loads
// them.

#include <cstdint>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "framework/EventHandler.h"
#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/RenderList.h"
#include "video/Renderable3D.h"

namespace animal {
class Animal;
}
namespace animation {
class Skeleton;
}
namespace item {
class Item;
}
namespace math {
class Sphere;
}

namespace island {

class Effect;
class Island;

class Object : public video::Renderable3D, public framework::EventHandler {
public:
    enum Orientation : std::int32_t { RIGHT = 0, LEFT = 1 };

    Object();
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Layer "shadow" draws renderShadow, "foreground" renderForeground; other
    // layers draw nothing here.
    void render3D(video::Canvas& canvas, Symbol layer) override;
    math::Vector3D position() const override { return m_translation; }
    virtual bool isItem() const { return false; }
    virtual item::Item* asItem() { return nullptr; }
    virtual bool isAnimal() const { return false; }
    virtual animal::Animal* asAnimal() { return nullptr; }
    virtual bool isEffect() const { return false; }
    virtual Effect* asEffect() { return nullptr; }
    // Advances the skeleton clock, then the ripples.
    virtual void update(float dt);
    virtual void renderShadow(video::Canvas& canvas) { (void)canvas; }
    virtual void renderForeground(video::Canvas& canvas) { (void)canvas; }
    // Deepest first; among equal depths the newcomer comes first.
    virtual void addToRenderList(video::Renderable3DList& list, const math::Vector3D& cameraPosition,
                                 const math::Vector3D& viewDirection);
    // "translation", "orientation" and "vars" of the saved form, when present.
    virtual void read(const bang::Dictionary& dictionary);
    // "type", "translation", "orientation" and "vars" unless empty.
    virtual void write(bang::Dictionary& dictionary) const;
    virtual bool isSaved() const { return !m_markedForRemoval; }
    virtual Symbol typeName() const = 0;
    virtual bool isGroundLayer() const { return false; }
    virtual void setPosition(const math::Vector3D& position) { m_translation = position; }
    virtual void setOrientation(std::int32_t orientation) { m_orientation = orientation; }
    virtual void setRotation(float degrees) { m_rotation = degrees; }
    virtual void onAdd() {}
    virtual void onInsert() {}
    virtual void onRemove() {}
    virtual void onShopMode() {}
    virtual void onPlayMode() {}
    virtual void onNewGame() {}
    // Before its island is saved: what the object carries that its saved
    // form would lose goes onto the island.
    virtual void onSave(Island& island) { (void)island; }
    virtual bool hitTest(const math::Vector2D& screenPoint) = 0;
    virtual bool onClick(const math::Vector2D& screenPoint) {
        (void)screenPoint;
        return false;
    }
    virtual bool hasScript(Symbol name) const {
        (void)name;
        return false;
    }
    virtual bang::Array script(Symbol name) const;
    virtual void keepSphereOut(math::Sphere& sphere) { (void)sphere; }
    // The bounds in the object's own unscaled, unrotated drawing frame.
    virtual void localBounds(math::Rectangle& bounds) const = 0;
    virtual bool makesRipples() const { return true; }
    // Runs "objectRipple" where the object stands in water: at once, then every
    // 0.5 to 1.0 seconds.
    virtual void updateRipple(float dt);

    // ---- the island's list ----------------------------------------------------------------
    void insertBefore(Object* other);
    void insertAfter(Object* other);
    void unlink();
    Object* next() const { return m_next; }
    Object* previous() const { return m_previous; }

    // ---- variables, skeleton, state ---------------------------------------------------------
    std::int32_t guid() const { return m_guid; }
    std::int32_t orientation() const { return m_orientation; }
    float rotation() const { return m_rotation; }
    const bang::Dictionary& vars() const { return m_vars; }
    const bang::Token* variable(Symbol name) const { return m_vars.lookup(name); }
    void setVariable(Symbol name, const bang::Token& value) { m_vars.insert(name, value); }
    // A new name restarts the clock; the same name keeps it running.
    void setSkeleton(Symbol name);
    bool hasSkeleton() const { return m_skeletonName.text() && m_skeletonName.text()[0]; }
    Symbol skeletonName() const { return m_skeletonName; }
    // The asset database's skeleton of the name; null without a name or a database.
    animation::Skeleton* skeleton() const;
    float animationTime() const { return m_animationTime; }
    bool isMarkedForRemoval() const { return m_markedForRemoval; }
    void markForRemoval() { m_markedForRemoval = true; }
    float rippleTimer() const { return m_rippleTimer; }
    const Color& tint() const { return m_tint; }
    void setTint(const Color& tint) { m_tint = tint; }

    // ---- screen geometry (through the current island's camera) ------------------------------
    // The rectangle with facing and rotation applied: mirrored about the origin
    // when facing left, then the box around its corners turned by the rotation.
    math::Rectangle localRectangle(float x, float y, float width, float height) const;
    math::Rectangle screenRectangle() const;
    math::Vector2D screenCenter() const;
    bool isOnScreen() const;
    bool isInsideIslandBounds() const;
    // Where the camera ray through the screen point meets the plane through the
    // object with normal (0, 0, 1); the position when it misses (the plane
    // lies behind the camera).
    math::Vector3D groundPointUnder(const math::Vector2D& screenPoint) const;
    // The screen point in the object's drawing frame (the inverse of
    // screenRectangle's placing, facing and rotation); false when the frame
    // has a scale of 0 or there is no island.
    bool toSkeletonSpace(const math::Vector2D& screenPoint, math::Vector2D& out) const;
    // Where the object crosses the sea surface, and its width there.
    bool ripplePoint(math::Vector3D& point, float& width) const;

private:
    std::int32_t m_guid;
    Object* m_previous = nullptr;
    Object* m_next = nullptr;
    math::Vector3D m_translation;
    float m_rotation = 0.0f;
    std::int32_t m_orientation = RIGHT;
    bang::Dictionary m_vars;
    Symbol m_skeletonName;
    float m_animationTime = 0.0f;
    bool m_markedForRemoval = false;
    float m_rippleTimer = 0.0f;
    Color m_tint;
};

}  // namespace island
