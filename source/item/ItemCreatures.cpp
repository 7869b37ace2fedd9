/*
 * Wraps two scene creatures as island items. ItemSchool builds a game::School from its
 * definition's "school" dictionary and hands update, drawing, moving and hit testing to it.
 * ItemSnake owns a game::Snake, moves itself to its definition's fixed position when added, and
 * advances and draws the snake only while the current task is "forgetMeNot".
 */
#include "item/ItemCreatures.h"

#include "bang/Lookup.h"
#include "island/GameServices.h"
#include "item/ItemScenery.h"
#include "sceneItems/Fish.h"
#include "sceneItems/School.h"
#include "sceneItems/Snake.h"
#include "video/Canvas.h"

namespace item {

// ---- school -------------------------------------------------------------------------------------------------

void ItemSchoolDefinition::read(const bang::Dictionary& dictionary) {
    ItemDefinition::read(dictionary);
    // The school's layout is only stored here; each ItemSchool reads it into its own game::School
    // when it is made.
    bang::lookup(dictionary, Symbol(u"school"), bang::TYPE_DICT, m_school, u"item::ItemSchoolDefinition::read");
}

Item* ItemSchoolDefinition::createItem() { return new ItemSchool(this); }

ItemSchool::ItemSchool(ItemSchoolDefinition* definition)
    : Item(definition), m_school(std::make_unique<game::School>()) {
    m_school->read(definition->school());
}

ItemSchool::~ItemSchool() = default;

void ItemSchool::update(float dt) {
    Item::update(dt);
    m_school->update(dt);
}

// Only the school is drawn; Item::render3D is not called, so the item's own picture never appears.
void ItemSchool::render3D(video::Canvas& canvas, Symbol pass) { m_school->render3D(canvas, pass); }

void ItemSchool::setPosition(const math::Vector3D& position) {
    // The offset is taken before Item::setPosition changes this->position(). For example, moving
    // from (10,0,0) to (15,2,0) shifts every fish by (5,2,0), which keeps the school's shape.
    const math::Vector3D offset = position - this->position();
    Item::setPosition(position);
    m_school->setPosition(position);
    for (unsigned i = 0; i < m_school->fishCount(); ++i) {
        game::Fish* fish = m_school->fish(i);
        fish->setPosition(fish->position() + offset);
    }
}

bool ItemSchool::hitTest(const math::Vector2D& screenPoint) {
    // The item itself is not tested; only a hit on some fish counts.
    for (unsigned i = 0; i < m_school->fishCount(); ++i)
        if (m_school->fish(i)->hitTest(screenPoint)) return true;
    return false;
}

// ---- snake --------------------------------------------------------------------------------------------------

void ItemSnakeDefinition::read(const bang::Dictionary& dictionary) {
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"fixedPosition"), bang::TYPE_ARRAY, m_fixedPosition,
                 u"item::ItemSnakeDefinition::read");
}

Item* ItemSnakeDefinition::createItem() { return new ItemSnake(this); }

ItemSnake::ItemSnake(ItemSnakeDefinition* definition)
    : Item(definition), m_kind(definition), m_snake(std::make_unique<game::Snake>(1000.0f, 128.0f, 128.0f, 1.0f)) {
    setOrientation(LEFT);
}

ItemSnake::~ItemSnake() = default;

void ItemSnake::onAdd() { setPosition(m_kind->fixedPosition()); }

void ItemSnake::update(float dt) {
    static const Symbol forgetMeNot(u"forgetMeNot");
    const island::CurrentTask task = island::gameServices().currentTask();
    // A task that does not exist hides the snake even if its name matches.
    const bool shown = task.exists && task.name == forgetMeNot;
    if (shown != m_shown) {
        m_shown = shown;
        m_time = 0.0f;
    }
    // Time also runs while the snake is hidden, so it measures how long the snake has been shown
    // or hidden since the last change.
    m_time += dt;
    if (!m_shown) return;
    m_snake->advance(dt);
    // Item::update runs after the snake and only while shown, so the item's own update pauses
    // while hidden.
    Item::update(dt);
}

void ItemSnake::render3D(video::Canvas& canvas, Symbol pass) {
    if (!m_shown) return;
    math::Vector2D screenPoint, scale;
    Color color;
    screenProjection(position(), screenPoint, scale, color);
    const float size = m_kind->scale();
    // A negative x scale flips the strip for a left-facing snake; for example, scale 0.5 gives
    // (-0.5, 0.5, 0.5).
    const float mirror = orientation() == LEFT ? -size : size;
    // The body is a strip in the snake's own units that the matrices below
    // carry to the item's place and size. The island's view camera would
    // project its points as they are, at the island's centre and at no scale,
    // so it is set aside while the snake draws.
    video::Camera* view = canvas.viewCamera();
    canvas.clearViewCamera();
    drawWithIslandCamera(canvas, [&] {
        canvas.pushColor();
        canvas.multiplyColor(color);
        canvas.multiplyColor(tint());
        canvas.pushMatrix();
        canvas.translateVector3D(position());
        canvas.rotate(rotation(), 0.0f, 0.0f, -1.0f);
        canvas.scale(mirror, size, size);
        m_snake->render3D(canvas, pass);
        canvas.popMatrix();
        canvas.popColor();
    });
    // The camera is put back only if one was set, so a canvas that had none stays without one.
    if (view) canvas.setViewCamera(view);
}

}  // namespace item
