/*
 * Drives one character's 2D skeleton in the 3D scene. setAnimation picks the definition's skeleton
 * for an action and restarts the clock only when that skeleton changes, and advance moves the
 * clock while the character is visible. posedSkeleton looks the skeleton up in the database and
 * poses it at that clock. Drawing and hit testing both go through posedSkeleton: drawing wraps it
 * in a transform turned toward the camera, and hit testing maps the screen point back through that
 * same rotation, scale and mirroring.
 */
#include "StoneStacker/source/Character.h"

#include "StoneStacker/source/BlankName.h"
#include "StoneStacker/source/CharacterDefinition.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "math/Plane.h"
#include "minigame/MinigameEngine.h"
#include "minigame/MinigameLevel.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace stoneStacker {

Character::Character(const CharacterDefinition* definition) : m_definition(definition) {}

float Character::scale() const { return m_definition ? m_definition->scale() : 0.0f; }

void Character::advance(float step) {
    if (m_visible) m_animationTime += step;
}

void Character::setAnimation(Symbol action) {
    // The same action again gives the same skeleton: no look-up (and no
    // second warning for an action the table lacks).
    if (m_actionSet && action == m_action) return;
    m_action = action;
    m_actionSet = true;
    // Without a definition the action is still recorded, so action() reports it, but the skeleton
    // keeps its old name.
    if (!m_definition) return;
    const Symbol skeleton = m_definition->skeletonFor(action);
    // Two actions that give the same skeleton keep the running time, so switching between them
    // does not restart the animation.
    if (skeleton == m_skeleton) return;
    m_skeleton = skeleton;
    m_animationTime = 0.0f;
}

void Character::playFromStart(Symbol action) {
    setAnimation(action);
    // setAnimation zeroes the time only on a change of skeleton, so this line zeroes it in every
    // case.
    m_animationTime = 0.0f;
}

animation::Skeleton* Character::posedSkeleton() const {
    KorveldDatabase* database = db();
    if (!database || isBlank(m_skeleton)) return nullptr;
    animation::Skeleton* skeleton = database->skeletonManager()->skeleton(m_skeleton);
    // Each call poses the manager's skeleton again at this character's time before returning it.
    if (skeleton) skeleton->pose(m_animationTime);
    return skeleton;
}

float Character::animationDuration() const {
    KorveldDatabase* database = db();
    if (!database || isBlank(m_skeleton)) return 0.0f;
    animation::Skeleton* skeleton = database->skeletonManager()->skeleton(m_skeleton);
    return skeleton ? skeleton->duration() : 0.0f;
}

bool Character::toSkeletonSpace(video::Camera& camera, const math::Vector2D& point, math::Vector2D& out) const {
    math::Vector3D start, end;
    camera.screenToSegment(point, start, end);
    math::Vector3D normal = camera.forward();
    // Reversed so the plane faces back toward the camera.
    normal *= -1.0f;
    const math::Plane facing(position(), normal);
    math::Vector3D direction = end - start;
    math::Vector3D cut;
    float t = 0.0f;
    // A ray parallel to the plane gives no cut, so there is no point to test.
    if (!facing.intersectLine(start, direction, cut, t)) return false;
    // Turned back by the camera's rotation, which turned the skeleton to face it.
    const math::Vector3D back = camera.transform().rotateBack(cut - position());
    math::Vector2D local(back.x, back.y);
    const float s = scale();
    // A scale of 0 (no definition, or a width of 0) leaves the point unscaled instead of dividing
    // by zero.
    if (s != 0.0f) local /= s;
    // Mirrored to match the negative x scale that pushCharacterTransform uses for a character
    // facing left.
    if (!m_facingRight) local.x = -local.x;
    out = local;
    return true;
}

bool Character::hitTest(video::Camera& camera, const math::Vector2D& point) {
    if (!m_definition) return false;
    math::Vector2D local;
    if (!toSkeletonSpace(camera, point, local)) return false;
    animation::Skeleton* skeleton = posedSkeleton();
    if (!skeleton) return false;
    Color texel;
    // Only whether some node lies under the point matters here.
    return skeleton->nodeAt(local, nullptr, texel) != nullptr;
}

void Character::pushCharacterTransform(video::Canvas& canvas) const {
    canvas.pushMatrix();
    canvas.translateVector3D(position());
    if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    const float s = scale();
    // A negative x scale mirrors the skeleton about the character's position when it faces left.
    canvas.scale(m_facingRight ? s : -s, s, 1.0f);
}

void Character::renderShadow(video::Canvas& canvas) {
    minigame::MinigameEngine* engine = minigame::runningMinigameEngine();
    minigame::MinigameLevel* level = engine ? engine->currentLevel() : nullptr;
    KorveldDatabase* database = db();
    math::Vector3D floor;
    // There is no shadow when the level finds no surface below, for example past the falls in the
    // challenge level.
    if (!m_definition || !level || !database || !level->findSurfaceBelow(position(), floor)) return;
    static const Symbol FUZZY_DOT_BIG(u"fuzzyDotBig");
    Billboard3D shadow(database, FUZZY_DOT_BIG);
    shadow.setAlignment(Billboard3D::ALIGN_XZ);
    shadow.setPosition(floor);
    shadow.setInitialColor(m_shadowColor);
    const float ownWidth = shadow.size().x;
    // The dot is sized to the definition's width: a dot 64 wide under a character 32 wide gives a
    // factor of 0.5. A dot with no width is drawn at its own size.
    const float factor = ownWidth > 0.0f ? m_definition->width() / ownWidth : 1.0f;
    shadow.setInitialScale(math::Vector2D(factor, factor));
    shadow.render(canvas);
}

void Character::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol SHADOW(u"shadow");
    if (!m_visible || !m_definition) return;
    if (pass == SHADOW) {
        renderShadow(canvas);
        return;
    }
    // Any non-empty pass other than "shadow" draws nothing.
    if (!isBlank(pass)) return;
    animation::Skeleton* skeleton = posedSkeleton();
    if (!skeleton) return;
    pushCharacterTransform(canvas);
    skeleton->render(canvas);
    canvas.popMatrix();
}

}  // namespace stoneStacker
