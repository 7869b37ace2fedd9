/*
 * Represents one collectable scroll. It copies the placement of the scene item it replaces,
 * folding renderScale into the scale. read can overwrite that placement from a dictionary.
 * render3D draws the single shared "pirateScroll" skeleton, posed at this scroll's clock. It
 * applies the camera's rotation after the translation, then the scroll's spin about -z and its x/y
 * scale. Level::toScrollSpace relies on that order.
 */
#include "microgame/Scroll.h"

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "sceneItems/Scene3DItem.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace microgame::pirateScrolls {

Symbol Scroll::skeletonName() {
    // The symbol is built once and shared by all callers.
    static const Symbol name(u"pirateScroll");
    return name;
}

Scroll::Scroll(const video::Scene3DItem& item, float renderScale)
    : m_position(item.translation()),
      m_scale(item.scale().x * renderScale, item.scale().y * renderScale),
      m_rotation(item.rotation()),
      m_color(item.color()) {}

void Scroll::read(const bang::Dictionary& dictionary) {
    static const char16_t* const READER = u"microgame::pirateScrolls::Scroll::read";
    bang::lookup(dictionary, Symbol(u"translation"), bang::TYPE_ARRAY, m_position, READER);
    bang::lookup(dictionary, Symbol(u"rotation"), bang::TYPE_NUM, m_rotation, READER);
    bang::lookup(dictionary, Symbol(u"scale"), bang::TYPE_ARRAY, m_scale, READER);
    bang::lookup(dictionary, Symbol(u"color"), bang::TYPE_ARRAY, m_color, READER);
}

void Scroll::render3D(video::Canvas& canvas, Symbol pass) {
    // The scroll draws only in the plain pass, so the level's "shadow" pass skips it.
    if (pass != Symbol::empty()) return;
    KorveldDatabase* database = db();
    if (!database) return;
    animation::Skeleton* skeleton = database->skeletonManager()->skeleton(skeletonName());
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    // The camera's rotation comes after the translation and before the spin.
    if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    canvas.rotate(m_rotation, 0.0f, 0.0f, -1.0f);
    canvas.scale(m_scale.x, m_scale.y, 1.0f);
    // The colour is pushed and popped, so multiplyColor does not tint what is drawn afterwards.
    canvas.pushColor();
    canvas.multiplyColor(m_color);
    // The skeleton is shared, so it is posed at this scroll's clock before each draw.
    skeleton->pose(m_clock);
    skeleton->render(canvas);
    canvas.popColor();
    canvas.popMatrix();
}

}  // namespace microgame::pirateScrolls
