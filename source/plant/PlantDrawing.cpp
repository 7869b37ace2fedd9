// plant::Plant: growth, lay-out, drawing, hit tests, bounds and the element budget.

#include <algorithm>
#include <cmath>

#include "math/BoundsCollector.h"
#include "math/Interpolation.h"
#include "math/Random.h"
#include "plant/Plant.h"
#include "plant/PlantVisuals.h"
#include "video/Canvas.h"

namespace plant {

namespace {

// v eased in from 0 at the fraction.
float easedPlantValue(float value, float fraction) { return math::interpolateEaseInOut(0.0f, value, fraction); }

// Maps a position in [-1, 1] on each axis onto the rectangle: (-1, -1) is its corner at m_x, m_y,
// (0, 0) its centre and (1, 1) the opposite corner. A rectangle at 0, 0 sized 4 by 2 maps (0, 0.5)
// to (2, 1.5).
math::Vector2D rectanglePoint(const math::Rectangle& rectangle, const math::Vector2D& position) {
    return math::Vector2D(rectangle.m_x + rectangle.m_w * 0.5f + rectangle.m_w * position.x * 0.5f,
                          rectangle.m_y + rectangle.m_h * 0.5f + rectangle.m_h * position.y * 0.5f);
}

// A rectangle with zero width or height makes point lookups fall back to a fixed point.
bool isEmptyPlantRectangle(const math::Rectangle& rectangle) { return rectangle.m_w == 0.0f || rectangle.m_h == 0.0f; }

// Outer is drawn first so the inner layer lies on top; each tint is pushed and popped so it does
// not reach the next layer.
void drawFlower(video::Canvas& canvas, const Flower& flower) {
    if (!flower.visible) return;
    const auto layer = [&canvas](const std::unique_ptr<Element>& element, const Color& tint) {
        if (!element) return;
        canvas.pushColor();
        canvas.multiplyColor(tint);
        element->draw(canvas);
        canvas.popColor();
    };
    layer(flower.outer, flower.colorOuter);
    layer(flower.inner, flower.colorInner);
}

void drawCrown(video::Canvas& canvas, const Crown& crown) {
    if (crown.foliage) crown.foliage->draw(canvas);
    for (const Flower& flower : crown.flowers) drawFlower(canvas, flower);
}

// A hidden stem hides its whole subtree. Children draw over this stem's segments but under its
// leaves, flowers and crown.
void drawStem(video::Canvas& canvas, const Stem& stem) {
    if (!stem.visible) return;
    for (const Segment& segment : stem.segments) segment.element.draw(canvas);
    for (const auto& child : stem.children) drawStem(canvas, *child);
    for (const Leaf& leaf : stem.leaves)
        if (leaf.visible) leaf.element.draw(canvas);
    for (const Flower& flower : stem.flowers) drawFlower(canvas, flower);
    if (stem.crown) drawCrown(canvas, *stem.crown);
}

bool hitFlower(const Flower& flower, const math::Vector2D& point) {
    if (!flower.visible) return false;
    return (flower.inner && flower.inner->hitTest(point)) || (flower.outer && flower.outer->hitTest(point));
}

// Returns on the first hit, testing children before the stem's own parts; hidden stems, leaves and
// flowers are never hit.
bool hitStem(const Stem& stem, const math::Vector2D& point) {
    if (!stem.visible) return false;
    for (const auto& child : stem.children)
        if (hitStem(*child, point)) return true;
    for (const Segment& segment : stem.segments)
        if (segment.element.hitTest(point)) return true;
    for (const Leaf& leaf : stem.leaves)
        if (leaf.visible && leaf.element.hitTest(point)) return true;
    for (const Flower& flower : stem.flowers)
        if (hitFlower(flower, point)) return true;
    if (stem.crown) {
        if (stem.crown->foliage && stem.crown->foliage->hitTest(point)) return true;
        for (const Flower& flower : stem.crown->flowers)
            if (hitFlower(flower, point)) return true;
    }
    return false;
}

void flowerBounds(const Flower& flower, math::BoundsCollector& collector) {
    if (!flower.visible) return;
    if (flower.outer) flower.outer->collectBounds(collector);
    if (flower.inner) flower.inner->collectBounds(collector);
}

// Follows the same visibility rules as drawing, so the bounds match what is shown.
void stemBounds(const Stem& stem, math::BoundsCollector& collector) {
    if (!stem.visible) return;
    for (const Segment& segment : stem.segments) segment.element.collectBounds(collector);
    for (const auto& child : stem.children) stemBounds(*child, collector);
    for (const Leaf& leaf : stem.leaves)
        if (leaf.visible) leaf.element.collectBounds(collector);
    for (const Flower& flower : stem.flowers) flowerBounds(flower, collector);
    if (stem.crown) {
        if (stem.crown->foliage) stem.crown->foliage->collectBounds(collector);
        for (const Flower& flower : stem.crown->flowers) flowerBounds(flower, collector);
    }
}

// Crowns are gathered parent first; crowns of hidden subtrees are left out.
void collectCrowns(const Stem& stem, std::vector<const Crown*>& out) {
    if (!stem.visible) return;
    if (stem.crown) out.push_back(stem.crown.get());
    for (const auto& child : stem.children) collectCrowns(*child, out);
}

}  // namespace

// ---- elements --------------------------------------------------------------------------------------

unsigned Element::count() const { return visual ? visual->elementCount() : 0u; }

math::Rectangle Element::drawnRectangle() const {
    // The negated test rejects a zero, negative or NaN scale as well as a missing visual.
    if (!visual || !(scale > 0.0f)) return math::Rectangle();
    const math::Rectangle picture = visual->bounds();
    // A flip mirrors x by giving it a negative scale, as draw does.
    const float sx = flip ? -scale : scale;
    const math::Vector2D corners[4] = {
        math::Vector2D(picture.m_x, picture.m_y), math::Vector2D(picture.m_x + picture.m_w, picture.m_y),
        math::Vector2D(picture.m_x + picture.m_w, picture.m_y + picture.m_h),
        math::Vector2D(picture.m_x, picture.m_y + picture.m_h)};
    math::Rectangle drawn;
    for (int i = 0; i < 4; ++i) {
        math::Vector2D corner(corners[i].x * sx, corners[i].y * scale);
        corner.rotate(angle);
        corner += position;
        // The first corner starts a zero-size rectangle so the default rectangle's origin is never
        // included.
        if (i == 0)
            drawn.set(corner.x, corner.y, 0.0f, 0.0f);
        else
            drawn.include(corner);
    }
    return drawn;
}

void Element::draw(video::Canvas& canvas) const {
    if (!visual) return;
    // Translate, rotate, then scale: the picture is scaled about its own origin, turned, then
    // placed at position.
    canvas.pushMatrix();
    canvas.translateXY(position.x, position.y);
    canvas.rotate(angle, 0.0f, 0.0f, -1.0f);
    canvas.scaleXY(flip ? -scale : scale, scale);
    visual->draw(canvas);
    canvas.popMatrix();
}

// Undoes draw's transform in reverse order. A zero scale is rejected because it would be a
// divisor.
bool Element::hitTest(const math::Vector2D& point) const {
    if (!visual || scale == 0.0f) return false;
    math::Vector2D local = point - position;
    local.rotate(-angle);
    local.x /= flip ? -scale : scale;
    local.y /= scale;
    return visual->hitTest(local);
}

void Element::collectBounds(math::BoundsCollector& collector) const {
    if (!visual || !(scale > 0.0f)) return;
    collector.add(drawnRectangle());
}

unsigned Flower::count() const { return (inner ? inner->count() : 0u) + (outer ? outer->count() : 0u); }

unsigned Crown::count() const {
    unsigned total = foliage ? foliage->count() : 0u;
    for (const Flower& flower : flowers) total += flower.count();
    return total;
}

// Children are left out; the budget adds them one by one.
unsigned Stem::ownCount() const {
    unsigned total = 0;
    for (const Segment& segment : segments) total += segment.element.count();
    for (const Leaf& leaf : leaves) total += leaf.element.count();
    for (const Flower& flower : flowers) total += flower.count();
    if (crown) total += crown->count();
    return total;
}

// ---- points along the parts ------------------------------------------------------------------------

math::Vector2D stemPointAt(const Stem& stem, const math::Vector2D& position) {
    // Uses the laid-out lengths and ends, so it needs updateSegment to have run. Lengths 2 and 2
    // with y = 0.75 give d = 3; the first segment is too short, d drops to 1 and the point lies
    // halfway along the second.
    if (stem.segments.empty()) return stem.attachPoint;
    float total = 0.0f;
    for (const Segment& segment : stem.segments) total += segment.length;
    float d = total * position.y;
    for (const Segment& segment : stem.segments) {
        if (segment.length >= d) {
            // A zero-length segment returns its end instead of dividing by zero.
            if (segment.length == 0.0f) return segment.end;
            math::Vector2D along = segment.end - segment.start;
            along *= d / segment.length;
            return segment.start + along;
        }
        d -= segment.length;
    }
    return stem.segments.back().end;
}

math::Vector2D crownPointAt(const Crown& crown, const math::Vector2D& position) {
    // The point is taken on the foliage picture, scaled and turned as the foliage is, but the flip
    // is not applied; without foliage, or with an empty picture, it is the crown's position.
    if (!crown.foliage || !crown.foliage->visual) return crown.position;
    const math::Rectangle picture = crown.foliage->visual->bounds();
    if (isEmptyPlantRectangle(picture)) return crown.position;
    math::Vector2D q = rectanglePoint(picture, position);
    q *= crown.foliage->scale;
    q.rotate(crown.foliage->angle);
    return q + crown.position;
}

// Follows the base's drawn rectangle, so trunk stems ride on the base as it grows; with no base or
// a zero-size one they stand at the origin. Position (0, 0.5) gives the centre across and three
// quarters up.
math::Vector2D Plant::basePoint(const math::Vector2D& position) const {
    if (!m_base) return math::Vector2D(0.0f, 0.0f);
    const math::Rectangle drawn = m_base->element.drawnRectangle();
    if (isEmptyPlantRectangle(drawn)) return math::Vector2D(0.0f, 0.0f);
    return rectanglePoint(drawn, position);
}

// ---- growth and lay-out ----------------------------------------------------------------------------

void Plant::update(float dt) {
    m_time += dt;
    // Maturity moves at matureRate per unit of dt and stops at the destination instead of
    // overshooting it.
    if (m_destinationMaturity > m_maturity)
        m_maturity = std::min(m_maturity + m_matureRate * dt, m_destinationMaturity);
    else if (m_destinationMaturity < m_maturity)
        m_maturity = std::max(m_maturity - m_matureRate * dt, m_destinationMaturity);
    layOut();
}

void Plant::setDestinationMaturity(float value, bool immediately) {
    // Pinned to [0, 1]; immediately skips the gradual approach in update.
    m_destinationMaturity = std::min(std::max(value, 0.0f), 1.0f);
    if (immediately) m_maturity = m_destinationMaturity;
}

// Watering past full keeps the destination at 1.
void Plant::water() { setDestinationMaturity(m_destinationMaturity + m_maturePerWatering, false); }

void Plant::layOut() {
    // The base comes first because basePoint reads its drawn rectangle at the new scale.
    if (m_base) {
        const float f = m_base->window.follow(m_maturity);
        m_base->element.scale = easedPlantValue(m_base->fullScale, f);
        m_base->element.angle = 0.0f;
    }
    for (auto& stem : m_stems) {
        stem->attachPoint = basePoint(stem->attachPosition);
        updateStem(*stem, 0.0f);
    }
}

void Plant::updateStem(Stem& stem, float angleOffset) {
    // Hidden stems keep their last lay-out.
    if (!stem.visible) return;
    stem.wobble.m_time = m_time;
    for (std::size_t i = 0; i < stem.segments.size(); ++i) {
        Segment& segment = stem.segments[i];
        // Segments are chained tip to tail, so they must be done in order.
        segment.start = i == 0 ? stem.attachPoint : stem.segments[i - 1].end;
        const float at = 0.1f * static_cast<float>(i);
        // Noise sampled at 0.1 per segment index bends each segment by a different amount; the
        // wobble reaches only this stem's segments, not its children.
        const float w = stem.wobble.sample(math::Vector3D(at, at, at)) * stem.animationAngle;
        updateSegment(segment, angleOffset + w);
    }
    // Children, leaves and flowers come after the segments because stemPointAt reads the lengths
    // and ends just set.
    for (auto& child : stem.children) {
        child->attachPoint = stemPointAt(stem, child->attachPosition);
        updateStem(*child, angleOffset);
    }
    for (Leaf& leaf : stem.leaves) {
        leaf.element.position = stemPointAt(stem, leaf.attachPosition);
        updateLeaf(leaf, angleOffset);
    }
    for (Flower& flower : stem.flowers) {
        const math::Vector2D point = stemPointAt(stem, flower.attachPosition);
        if (flower.inner) flower.inner->position = point;
        if (flower.outer) flower.outer->position = point;
        updateFlower(flower, angleOffset);
    }
    if (stem.crown) {
        // A stem without segments carries its crown at its attach point.
        const math::Vector2D tip = stem.segments.empty() ? stem.attachPoint : stem.segments.back().end;
        stem.crown->position = tip;
        if (stem.crown->foliage) stem.crown->foliage->position = tip;
        updateCrown(*stem.crown, angleOffset);
    }
}

void Plant::updateSegment(Segment& segment, float angleOffset) {
    const float f = segment.window.follow(m_maturity);
    segment.currentAngle = easedPlantValue(segment.relativeAngle, f) + angleOffset;
    segment.currentScale = easedPlantValue(segment.relativeScale, f);
    // A missing visual gives a zero-length segment.
    segment.length = (segment.element.visual ? segment.element.visual->height() : 0.0f) * segment.currentScale;
    math::Vector2D d(0.0f, segment.length);
    d.rotate(segment.currentAngle);
    segment.end = segment.start + d;
    if (segment.end.y < 0.0f) {
        // A segment never points below the ground: it is mirrored upward.
        d.y = -d.y;
        // currentAngle is recomputed from the reflected direction so the picture is drawn along
        // it.
        segment.currentAngle = d.angleTo(math::Vector2D(0.0f, 1.0f));
        segment.end = segment.start + d;
    }
    segment.element.scale = segment.currentScale;
    segment.element.angle = segment.currentAngle;
    segment.element.position = segment.start;
}

// The eased angle and scale of a leaf or flower, its wobble added to the angle.
template <typename Part>
void Plant::easePart(Part& part, float angleOffset, float& angle, float& scale) {
    const float f = part.window.follow(m_maturity);
    angle = easedPlantValue(part.angle, f) + angleOffset;
    scale = easedPlantValue(part.scale, f);
    // The clock is set only for parts that wobble; a zero speed skips the sample entirely.
    if (part.wobble.m_speed != 0.0f) {
        part.wobble.m_time = m_time;
        angle += part.wobble.sampleOrigin() * part.animationAngle;
    }
}

void Plant::updateLeaf(Leaf& leaf, float angleOffset) {
    if (!leaf.visible) return;
    easePart(leaf, angleOffset, leaf.element.angle, leaf.element.scale);
}

void Plant::updateFlower(Flower& flower, float angleOffset) {
    if (!flower.visible) return;
    float a = 0.0f;
    float s = 0.0f;
    easePart(flower, angleOffset, a, s);
    // Both layers share the same eased angle and scale.
    for (Element* element : {flower.inner.get(), flower.outer.get()}) {
        if (!element) continue;
        element->angle = a;
        element->scale = s;
    }
}

void Plant::updateCrown(Crown& crown, float angleOffset) {
    const float f = crown.window.follow(m_maturity);
    const float a = easedPlantValue(crown.angle, f) + angleOffset;
    const float s = easedPlantValue(crown.scale, f);
    // The foliage must be set before its flowers because crownPointAt reads its scale and angle.
    if (crown.foliage) {
        crown.foliage->angle = a;
        crown.foliage->scale = s;
    }
    for (Flower& flower : crown.flowers) {
        const math::Vector2D point = crownPointAt(crown, flower.attachPosition);
        if (flower.inner) flower.inner->position = point;
        if (flower.outer) flower.outer->position = point;
        // Crown flowers turn with the crown, taking its eased angle as their offset.
        updateFlower(flower, a);
    }
}

// ---- drawing, hit tests and bounds -----------------------------------------------------------------

void Plant::render(video::Canvas& canvas) const {
    for (const auto& stem : m_stems) drawStem(canvas, *stem);
    // The base is drawn last, over the stems.
    if (m_base) m_base->element.draw(canvas);
}

bool Plant::hitTest(const math::Vector2D& point) const {
    if (m_base && m_base->element.hitTest(point)) return true;
    for (const auto& stem : m_stems)
        if (hitStem(*stem, point)) return true;
    return false;
}

void Plant::collectBounds(math::BoundsCollector& collector) const {
    if (m_base) m_base->element.collectBounds(collector);
    for (const auto& stem : m_stems) stemBounds(*stem, collector);
}

math::Vector2D Plant::randomCrownPoint() const {
    std::vector<const Crown*> crowns;
    for (const auto& stem : m_stems) collectCrowns(*stem, crowns);
    if (crowns.empty()) return basePoint(math::Vector2D(0.0f, 0.5f));
    // Uses math::random() rather than the plant's m_random.
    return crowns[static_cast<std::size_t>(math::random()) % crowns.size()]->position;
}

// ---- the element budget ----------------------------------------------------------------------------

void Plant::applyElementBudget(unsigned limit) {
    // Stems are counted in order; once the budget is exceeded, every later stem and part is
    // hidden.
    m_elementCount = 0;
    m_overBudget = false;
    for (auto& stem : m_stems) stemBudget(*stem, limit);
    // The base is added after the stems and is never hidden, but it can still set the over-budget
    // flag.
    if (m_base) m_elementCount += m_base->element.count();
    if (limit < m_elementCount) m_overBudget = true;
}

void Plant::stemBudget(Stem& stem, unsigned limit) {
    stem.visible = true;
    // A stem is shown only if its own parts fit with what is already counted: limit 10, count 7
    // and own 4 give 11, so it is hidden.
    if (m_overBudget || limit < stem.ownCount() + m_elementCount) {
        stem.visible = false;
        m_overBudget = true;
        return;
    }
    for (const Segment& segment : stem.segments) {
        m_elementCount += segment.element.count();
        if (limit < m_elementCount) m_overBudget = true;
    }
    for (auto& child : stem.children) {
        // A child that does not fit is hidden with its whole subtree; one that fits is budgeted
        // recursively, which sets it visible again.
        if (m_overBudget || limit < child->ownCount() + m_elementCount) {
            child->visible = false;
            m_overBudget = true;
        } else {
            stemBudget(*child, limit);
        }
    }
    const auto budgetPart = [&](bool& visible, unsigned count) {
        if (m_overBudget || limit < count + m_elementCount) {
            visible = false;
            m_overBudget = true;
        } else {
            visible = true;
            m_elementCount += count;
        }
    };
    for (Leaf& leaf : stem.leaves) budgetPart(leaf.visible, leaf.element.count());
    for (Flower& flower : stem.flowers) budgetPart(flower.visible, flower.count());
    // The crown has no visible flag, so it is always counted and can only push the total over.
    if (stem.crown) m_elementCount += stem.crown->count();
    if (limit < m_elementCount) m_overBudget = true;
}

}  // namespace plant
