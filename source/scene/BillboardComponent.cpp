/*
 * Owns at most one Billboard3D and draws it in the component's local frame. read replaces the
 * billboard when the entry has a billboard dictionary. write emits the billboard's form and the
 * faceCamera flag. render draws the billboard and the children between the transform and its
 * inverse. clone builds an independent copy. setBillboard is the one place that deletes the owned
 * billboard.
 */
#include "scene/BillboardComponent.h"

#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "billboard/Billboard3D.h"
#include "scene/SceneKeys.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace game {

namespace {

// Passed to each lookup as the name under which problems are reported.
const char16_t* const BILLBOARD_COMPONENT_READER = u"game::BillboardComponent::read";

}  // namespace

BillboardComponent::BillboardComponent(Object3D* owner) : Component(owner) {}

// Setting null deletes the current billboard through the same path as replacing it.
BillboardComponent::~BillboardComponent() { setBillboard(nullptr); }

void BillboardComponent::setBillboard(Billboard3D* billboard) {
    // Without this guard, setting the current pointer again would delete the billboard and then
    // keep the dangling pointer.
    if (billboard == m_billboard) return;
    delete m_billboard;
    m_billboard = billboard;
}

void BillboardComponent::read(Database* database, const bang::Dictionary& dictionary) {
    Component::read(database, dictionary);
    bang::Dictionary definition;
    if (bang::lookup(dictionary, scene::keys::billboard(), bang::TYPE_DICT, definition, BILLBOARD_COMPONENT_READER)) {
        auto* billboard = new Billboard3D();
        // The billboard reads with the database's own form, or with null when there is no
        // database.
        billboard->read(database ? database->asKorveldDatabase() : nullptr, definition);
        setBillboard(billboard);
    }
    // A missing key leaves m_faceCamera unchanged.
    bang::lookup(dictionary, scene::keys::faceCamera(), bang::TYPE_SYMBOL, m_faceCamera, BILLBOARD_COMPONENT_READER);
}

void BillboardComponent::write(bang::Dictionary& dictionary) const {
    Component::write(dictionary);
    dictionary.insert(scene::keys::className(), bang::Token(scene::keys::billboardClass()));
    bang::Dictionary definition;
    if (m_billboard) m_billboard->write(definition);
    // Inserted even without a billboard, as an empty dictionary.
    dictionary.insert(scene::keys::billboard(), bang::Token(definition));
    // Only true is written, so a component read back from this entry starts with the default
    // false.
    if (m_faceCamera) dictionary.insert(scene::keys::faceCamera(), bang::Token::fromBool(true));
}

void BillboardComponent::render(video::Canvas& canvas) {
    canvas.pushMatrix();
    canvas.applyTransform(transform());
    // The camera's rotation is applied after the local transform, so it acts in the component's
    // frame. It is skipped when the canvas has no camera.
    if (m_faceCamera && canvas.camera()) canvas.camera()->applyRotation(canvas);
    if (m_billboard) m_billboard->render(canvas);
    // The children are drawn inside the same matrix, so they share the transform and the camera
    // rotation.
    Component::render(canvas);
    // The transform is undone before the matrix is popped, in reverse order of application.
    canvas.applyInverseTransform(transform());
    canvas.popMatrix();
}

bool BillboardComponent::isOpaque() const { return m_billboard ? m_billboard->isOpaque() : Component::isOpaque(); }

float BillboardComponent::boundingRadius() const {
    if (!m_billboard) return 0.0f;
    // Example: size 2 by 1 with scale 3 by 4 gives width 6 and height 4, so the radius is 6. When
    // the two are equal, height is returned, which is the same value.
    const float width = m_billboard->size().x * m_billboard->initialScale().x;
    const float height = m_billboard->size().y * m_billboard->initialScale().y;
    return width > height ? width : height;
}

Component* BillboardComponent::clone(Object3D* owner) const {
    auto* copy = new BillboardComponent(owner);
    if (m_billboard) {
        // The copy owns a separate billboard on the same texture, so deleting either component
        // leaves the other's billboard intact.
        auto* billboard = new Billboard3D(m_billboard->texture());
        billboard->copyFrom(*m_billboard);
        copy->setBillboard(billboard);
    }
    copy->m_faceCamera = m_faceCamera;
    return copy;
}

}  // namespace game
