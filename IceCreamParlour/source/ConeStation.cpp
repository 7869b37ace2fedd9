/*
 * Two counter stations the avatar uses. A cone station hands a fresh, empty cone of its type to an
 * avatar with empty hands. A treat station holds at most one treat: it hands it out and refills it
 * once 30 seconds have run while it is empty. Both draw around their screen position.
 */
#include "IceCreamParlour/source/ConeStation.h"

#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/ParlourView.h"
#include "IceCreamParlour/source/Portable.h"
#include "bang/KorveldDatabase.h"
#include "math/Color.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"
#include "video/View2D.h"

namespace iceCreamParlour {

namespace {

// Seconds a new treat takes.
constexpr float TREAT_TIME = 30.0f;

}  // namespace

// ---- cones ---------------------------------------------------------------------------------------------------

ConeStation::ConeStation(Cone::Type type) : m_coneType(type) {
    setBounds(math::Rectangle(-0.7f, -1.0f, 1.4f, 2.0f));
    setStandOffset(math::Vector2D(-1.5f, -0.5f));
}

// Built anew on each call. render and hitTest both use it, so what is drawn is what is hit.
Billboard2D ConeStation::picture() const {
    static const Symbol KID(u"stackKidCone");
    static const Symbol WAFFLE(u"stackWaffleCone");
    static const Symbol BOWL(u"stackSundaeBowl");
    // Any type other than KID or WAFFLE, NO_TYPE included, shows the bowl stack.
    Billboard2D stack(db(), m_coneType == Cone::KID ? KID : m_coneType == Cone::WAFFLE ? WAFFLE : BOWL);
    if (m_coneType == Cone::KID) stack.setInitialScale(math::Vector2D(0.65f, 0.65f));
    if (m_coneType == Cone::WAFFLE) stack.setInitialScale(math::Vector2D(0.8f, 0.8f));
    stack.setPosition(0.0f, -30.0f);
    return stack;
}

void ConeStation::render(video::Canvas& canvas) {
    const math::Vector2D at = screenPosition();
    canvas.pushMatrix();
    canvas.translateXY(at.x, at.y);
    renderOutlined(canvas, picture());
    canvas.popMatrix();
}

bool ConeStation::interact(Avatar& avatar) {
    // An avatar that is already carrying something gets nothing, yet the call still reports true.
    if (!avatar.isCarrying()) avatar.giveItem(makeCone(m_coneType));
    return true;
}

bool ConeStation::hitTest(const math::Vector2D& localPoint) {
    const video::View2D& view = parlourView();
    // The local offset in world units becomes pixels, so that the picture's own texels can be
    // tested.
    const math::Vector2D pixels(view.lengthToScreenX(localPoint.x), view.lengthToScreenY(localPoint.y));
    Color texel;
    // Only a visible texel counts; a transparent pixel or a miss falls back to the station's
    // rectangular bounds.
    if (picture().hitTest(pixels, texel) && texel.m_a > 0.0f) return true;
    return Physical2D::hitTest(localPoint);
}

// ---- treats --------------------------------------------------------------------------------------------------

TreatStation::TreatStation() {
    setBounds(math::Rectangle(-1.0f, -1.0f, 2.0f, 2.0f));
    setStandOffset(math::Vector2D(-2.0f, 0.0f));
}

void TreatStation::update(float step) {
    // The timer runs only while the station is empty, so the next 30 seconds start only once the
    // treat is taken.
    if (m_treats > 0) return;
    m_timer += step;
    if (m_timer > TREAT_TIME) {
        // Exceeding 30 seconds gives exactly one treat and restarts the timer from zero, dropping
        // any overshoot.
        m_treats = 1;
        m_timer = 0.0f;
    }
}

void TreatStation::render(video::Canvas& canvas) {
    const math::Vector2D at = screenPosition();
    const Color square = m_highlighted ? Color(0.7f, 0.1f, 0.7f, 1.0f) : Color(0.9f, 0.3f, 0.9f, 1.0f);
    // The square shows even when empty, darker while highlighted.
    canvas.fillRectangle(at.x - 30.0f, at.y - 30.0f, 60.0f, 60.0f, square);
    if (m_treats == 0) return;
    canvas.pushMatrix();
    canvas.translateXY(at.x, at.y);
    Treat().render(canvas);
    canvas.popMatrix();
}

bool TreatStation::interact(Avatar& avatar) {
    // The count drops only when the treat is actually handed over.
    if (m_treats > 0 && !avatar.isCarrying()) {
        --m_treats;
        avatar.giveItem(makeTreat());
    }
    return true;
}

}  // namespace iceCreamParlour
