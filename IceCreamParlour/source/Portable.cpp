/*
 * A carried item wraps exactly one cone or treat; rendering, updating and equality each dispatch
 * on whichever of the two is present.
 */
#include "IceCreamParlour/source/Portable.h"

#include "bang/KorveldDatabase.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace iceCreamParlour {

void Treat::render(video::Canvas& canvas) {
    canvas.pushMatrix();
    canvas.scale(0.2f, 0.2f, 1.0f);
    canvas.drawBillboard2D(Billboard2D(db(), Symbol(u"gemRed")));
    canvas.popMatrix();
}

Portable::Portable(std::unique_ptr<Cone> cone) : m_kind(KIND_CONE), m_cone(std::move(cone)) {}

Portable::Portable(std::unique_ptr<Treat> treat) : m_kind(KIND_TREAT), m_treat(std::move(treat)) {}

Portable::~Portable() = default;

void Portable::update(float step) {
    if (m_treat) m_treat->update(step);
}

// The highlight lasts one frame because render clears it, so a holder that wants the outline must
// set it again before each render, as ScooperStation::renderAnimal does.
void Portable::render(video::Canvas& canvas) {
    draw(canvas, m_highlight);
    m_highlight = false;
}

void Portable::draw(video::Canvas& canvas, bool highlight) const {
    if (m_cone)
        m_cone->draw(canvas, highlight, false);
    else if (m_treat)
        m_treat->render(canvas);
}

bool Portable::operator==(const Portable& other) const {
    if (m_kind != other.m_kind) return false;
    // Treats carry no state, so any two match; cones compare through Cone's own equality, and a
    // missing cone never matches.
    if (m_kind == KIND_TREAT) return true;
    return m_cone && other.m_cone && *m_cone == *other.m_cone;
}

std::unique_ptr<Portable> makeCone(Cone::Type type) { return std::make_unique<Portable>(std::make_unique<Cone>(type)); }

std::unique_ptr<Portable> makeTreat() { return std::make_unique<Portable>(std::make_unique<Treat>()); }

}  // namespace iceCreamParlour
