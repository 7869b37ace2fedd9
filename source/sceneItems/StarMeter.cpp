/*
 * Runs each star through a small state machine from appearing to shown, full, disappearing and
 * gone. StarMeter::update turns the value into one target per star, lays the stars out and steps
 * them, then deletes the stars that are gone. A shown star is drawn as the filled picture's left
 * part beside the empty picture's right part, split at the fill. Every other state plays a named
 * skeleton at half scale, timed by the state's clock.
 */
#include "sceneItems/StarMeter.h"

#include <cmath>

#include "bang/Database.h"
#include "bang/KorveldDatabase.h"
#include "video/Billboard2DManager.h"
#include "scene/ComponentServices.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace video {

namespace {

// One side of a star in the shown state: the part of the named picture from
// u0 + (u3 - u0) x fill (the right side) or up to it (the left side).
void drawStarPart(Canvas& canvas, Symbol name, const math::Vector2D& at, float width, float height,
                  const math::Vector2D& center, float fill, bool left) {
    KorveldDatabase* database = db();
    if (!database) return;
    const Billboard2D* prototype = database->billboard2DManager()->billboard(name);
    if (!prototype) return;
    Billboard2D part;
    part.copyFrom(*prototype);
    part.setCentered(false);
    part.setSize(math::Vector2D(width, height));
    part.setCenter(center);
    part.setPosition(at);
    const float u0 = prototype->texCoord(0).x;
    const float u3 = prototype->texCoord(3).x;
    // For example, u0 0, u3 1 and fill 0.25 give a split of 0.25.
    const float split = u0 + (u3 - u0) * fill;
    // The left part overwrites the u of corners 2 and 3 with the split; the right part overwrites
    // corners 0 and 1.
    const unsigned first = left ? 2u : 0u;
    for (unsigned corner = first; corner < first + 2; ++corner)
        part.setTexCoord(corner, math::Vector2D(split, part.texCoord(corner).y));
    part.render(canvas);
}

// SHOWN and GONE get an empty name; render never asks for either.
Symbol starSkeletonName(std::int32_t state) {
    switch (state) {
    case Star::APPEARING:
        return Symbol(u"starAppearEmpty");
    case Star::FULL:
        return Symbol(u"starAppearFull");
    case Star::DISAPPEARING:
        return Symbol(u"starDisappearEmpty");
    default:
        return Symbol();
    }
}

}  // namespace

// ---- stars -------------------------------------------------------------------------------------

void Star::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

void Star::setTarget(float target) {
    m_targetFill = target;
    // A GONE star stays gone whatever the target, and a SHOWN star changes state only in update.
    if (m_state == FULL && target < 1.0f)
        setState(SHOWN);
    else if (m_state == DISAPPEARING && target > 0.0f)
        setState(APPEARING);
    else if (m_state == APPEARING && target == 0.0f)
        setState(DISAPPEARING);
}

void Star::setFill(float fill) {
    m_fill = m_targetFill = fill;
    // For example, fill 0 gives GONE, 1 gives FULL and 0.4 gives SHOWN.
    setState(fill <= 0.0f ? GONE : fill >= 1.0f ? FULL : SHOWN);
}

void Star::update(float step) {
    m_stateTime += step;
    switch (m_state) {
    case APPEARING:
        // The fill is still as it was, so in SHOWN a target of 0 with fill 0 goes straight on to
        // DISAPPEARING.
        if (m_stateTime >= APPEAR_TIME) setState(SHOWN);
        break;
    case SHOWN: {
        const float most = step * FILL_RATE;
        const float change = m_targetFill - m_fill;
        // The change is clamped to step times the rate; for example, step 0.1 moves fill 0.3 with
        // target 0.8 to 0.4.
        m_fill += change > most ? most : change < -most ? -most : change;
        if (m_fill <= 0.0f)
            setState(DISAPPEARING);
        else if (m_fill >= 1.0f)
            setState(FULL);
        break;
    }
    case DISAPPEARING:
        if (m_stateTime > APPEAR_TIME) setState(GONE);
        break;
    default:
        break;
    }
}

void Star::render(Canvas& canvas) {
    if (m_state == GONE) return;
    if (m_state == SHOWN) {
        const float half = m_size / 2.0f;
        // For example, size 32 and fill 0.25 give a full part 8 wide with centre (16, 16) and an
        // empty part 24 wide with centre (8, 16).
        drawStarPart(canvas, Symbol(u"starFull"), m_position, m_size * m_fill, m_size, math::Vector2D(half, half),
                     m_fill, true);
        drawStarPart(canvas, Symbol(u"starEmpty"), m_position, (1.0f - m_fill) * m_size, m_size,
                     math::Vector2D((1.0f - m_fill) * m_size - half, half), m_fill, false);
        return;
    }
    animation::Skeleton* skeleton =
        game::skeletonServices().skeleton(Database::defaultDatabase(), starSkeletonName(m_state));
    if (!skeleton) return;
    canvas.pushMatrix();
    canvas.translateXY(m_position.x, m_position.y);
    // All three skeletons are drawn at half scale around the star's position.
    canvas.scale(0.5f, 0.5f, 0.5f);
    game::skeletonServices().render(*skeleton, m_stateTime, canvas);
    canvas.popMatrix();
}

// ---- the meter ---------------------------------------------------------------------------------

StarMeter::~StarMeter() {
    clear();
    m_stars.deallocate();
}

void StarMeter::clear() {
    while (!m_stars.isEmpty()) delete m_stars.pop();
    // The value is reset too, so the next update creates no stars.
    m_value = 0.0f;
}

void StarMeter::update(float step) {
    // A value past the most stars (or not a number) shows the most, all full.
    float value = m_value;
    // A negative value or NaN fails this test and becomes 0.
    if (!(value >= 0.0f)) value = 0.0f;
    if (value > static_cast<float>(MAX_STARS)) value = static_cast<float>(MAX_STARS);
    const float whole = std::floor(value);
    const float frac = value - whole;
    const bool partial = frac > 0.0f;
    const unsigned wholeStars = static_cast<unsigned>(whole);
    // For example, 2.5 needs 3 stars (two whole and one half), and 3.0 needs 3.
    const unsigned needed = wholeStars + (partial ? 1u : 0u);
    // Stars are only added here; extra stars stay until they drain to nothing and are removed
    // below.
    while (m_stars.size() < needed) {
        auto* star = new Star();
        star->setSize(STAR_SIZE);
        m_stars.put(star);
    }

    const unsigned n = m_stars.size();
    float width = STAR_SIZE * static_cast<float>(n);
    float spacing = STAR_SIZE;
    // For example, 5 stars need 160; with a maximum of 100 the spacing becomes min(100 / 4, 32) =
    // 25 and the width 100.
    if (m_maxWidth < width) {
        // One star needs no spacing.
        if (n > 1) spacing = std::fmin(m_maxWidth / static_cast<float>(n - 1), STAR_SIZE);
        width = m_maxWidth;
    }
    // With alignment 0.5 and width 100, the row starts at x -50 and y -16.
    float x = -width * m_alignment.x;
    const float y = -STAR_SIZE * m_alignment.y;
    for (unsigned i = 0; i < n; ++i) {
        Star* star = m_stars.get(i);
        // Stars past the value get target 0 and drain; for example, 2.5 gives targets 1, 1 and
        // 0.5.
        star->setTarget(i < wholeStars ? 1.0f : (partial && i == wholeStars) ? frac : 0.0f);
        star->setPosition(x, y);
        x += spacing;
    }
    // i advances only when the star stays, since removeAt shifts later stars down.
    for (unsigned i = 0; i < m_stars.size();) {
        Star* star = m_stars.get(i);
        star->update(step);
        if (star->isGone()) {
            m_stars.removeAt(i);
            delete star;
        } else {
            ++i;
        }
    }
}

void StarMeter::render(Canvas& canvas) {
    canvas.pushMatrix();
    // Star positions are relative to the meter's position.
    canvas.translateXY(m_position.x, m_position.y);
    for (Star* star : m_stars) star->render(canvas);
    canvas.popMatrix();
}

}  // namespace video
