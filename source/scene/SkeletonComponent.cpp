/*
 * Reads, writes, draws and clones a component that poses a skeleton obtained through
 * skeletonServices at its own running clock. read resolves the skeleton's name in the given
 * database and write stores the name back. update advances m_time, which render passes to the
 * services, and clone looks the skeleton up again by its name.
 */
#include "scene/SkeletonComponent.h"

#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "scene/ComponentServices.h"
#include "scene/SceneKeys.h"
#include "video/Canvas.h"

namespace game {

namespace {

// Passed to each lookup as the reader's name.
const char16_t* const SKELETON_COMPONENT_READER = u"game::SkeletonComponent::read";

}  // namespace

SkeletonComponent::SkeletonComponent(Object3D* owner) : Component(owner) {}

void SkeletonComponent::read(Database* database, const bang::Dictionary& dictionary) {
    Component::read(database, dictionary);
    Symbol name;
    // Only a "skeleton" symbol replaces the skeleton; without that key the current one stays.
    if (bang::lookup(dictionary, scene::keys::skeleton(), bang::TYPE_SYMBOL, name, SKELETON_COMPONENT_READER))
        m_skeleton = skeletonServices().skeleton(database, name);
    // The scale is read straight into m_scale; when the key is absent it keeps its value, (1, 1)
    // by default.
    bang::lookup(dictionary, scene::keys::scale(), bang::TYPE_ARRAY, m_scale, SKELETON_COMPONENT_READER);
}

void SkeletonComponent::write(bang::Dictionary& dictionary) const {
    Component::write(dictionary);
    dictionary.insert(scene::keys::className(), bang::Token(scene::keys::skeletonClass()));
    // Without a skeleton, only the class is written.
    if (m_skeleton) dictionary.insert(scene::keys::skeleton(), bang::Token(skeletonServices().name(*m_skeleton)));
}

void SkeletonComponent::render(video::Canvas& canvas) {
    // The transform is applied before the children render and undone at the end, so whatever draws
    // next sees the canvas unchanged.
    canvas.applyTransform(transform());
    Component::render(canvas);
    // The matrix is pushed and popped only for a scale other than (1, 1); for example (2, 1)
    // doubles x, and z always stays 1.
    const bool scaled = m_scale.x != 1.0f || m_scale.y != 1.0f;
    if (scaled) {
        canvas.pushMatrix();
        canvas.scale(m_scale.x, m_scale.y, 1.0f);
    }
    // The flag is pushed around the skeleton alone and popped before the scale's matrix, undoing
    // in reverse order.
    canvas.pushFirstStateFlag(true);
    if (m_skeleton) skeletonServices().render(*m_skeleton, m_time, canvas);
    canvas.popFirstStateFlag();
    if (scaled) canvas.popMatrix();
    canvas.applyInverseTransform(transform());
}

void SkeletonComponent::update(float step) {
    Component::update(step);
    m_time += step;
}

bool SkeletonComponent::isOpaque() const { return false; }

float SkeletonComponent::boundingRadius() const { return 1.0f; }

Component* SkeletonComponent::clone(Object3D* owner) const {
    auto* copy = new SkeletonComponent(owner);
    // The copy resolves the name in the default database, not the database the original was read
    // from.
    if (m_skeleton)
        copy->m_skeleton = skeletonServices().skeleton(Database::defaultDatabase(), skeletonServices().name(*m_skeleton));
    copy->m_time = m_time;
    copy->m_scale = m_scale;
    return copy;
}

}  // namespace game
