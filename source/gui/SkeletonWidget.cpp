/*
 * Shows a skeleton looked up by name on every use, poses it at the widget's clock and draws it
 * under the widget's turn, scale and tint. update advances the clock; renderSelf and contains each
 * pose the skeleton before using it. contains inverts the same rotate-then-scale matrix that
 * renderSelf applies, so hits line up with what is drawn. State comes either from a script
 * dictionary through read or from a binary stream through serialize and deserialize, which must
 * agree on the flags byte and on the order of the optional values.
 */
#include "gui/SkeletonWidget.h"

#include "animation/Skeleton.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "gui/WidgetSupport.h"
#include "math/Bounds2D.h"
#include "math/MatrixStack.h"
#include "math/Random.h"
#include "math/Vector3D.h"
#include "misc/Log.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

// Passed to every lookup in read, so each one is tagged with this reader's name.
constexpr const char16_t* SKELETON_WIDGET_READER = u"GUI::SkeletonWidget::read";

// Bits of the flags byte that serialize writes. Each set bit from FLAG_TIME up announces one value
// that follows, in ascending bit order; FLAG_ANIMATE carries no value of its own.
enum SkeletonWidgetFlag : unsigned char {
    FLAG_ANIMATE = 1,
    FLAG_TIME = 2,
    FLAG_OFFSET = 4,
    FLAG_SCALE = 8,
    FLAG_ROTATION = 16,
    FLAG_COLOR = 32,
};

// The skeleton's turn: about the axis pointing into the screen.
const math::Vector3D TURN_AXIS(0.0f, 0.0f, -1.0f);

}  // namespace

SkeletonWidget::SkeletonWidget() = default;

// Nothing is cached: the name is resolved through namedSkeleton on each call, so a new name shows
// on the next use.
animation::Skeleton* SkeletonWidget::skeleton() const { return namedSkeleton(m_skeletonName); }

void SkeletonWidget::setSkeleton(Symbol name) {
    // Returning early keeps the running time when the same name is set again; a different name
    // restarts the clock.
    if (name == m_skeletonName) return;
    m_skeletonName = name;
    m_animationTime = 0.0f;
}

void SkeletonWidget::randomizeTime() {
    const animation::Skeleton* shown = skeleton();
    // With no skeleton, or a duration of 0 or less, the time falls back to 0 rather than drawing
    // from an empty range. A 4-second skeleton gets a time between 0 and 4.
    const float duration = shown ? shown->duration() : 0.0f;
    m_animationTime = duration > 0.0f ? math::randomFloat(0.0f, duration) : 0.0f;
}

void SkeletonWidget::update(float seconds) {
    Widget::update(seconds);
    // The clock runs only while the widget is visible and animating, so a hidden widget resumes
    // where it stopped. The offset is added at pose time, not here.
    if (isVisible() && m_animate) m_animationTime += seconds;
}

void SkeletonWidget::preload() {
    // The skeleton's own assets are preloaded before the children's.
    if (animation::Skeleton* shown = skeleton()) shown->preload(db());
    Widget::preload();
}

bool SkeletonWidget::contains(const math::Vector2D& screenPoint) const {
    // An explicit bounds shape wins; the skeleton's drawing is tested only when no shape is set.
    if (bounds()) return Widget::contains(screenPoint);
    animation::Skeleton* shown = skeleton();
    if (!shown) return false;
    // pose changes the skeleton object itself, which is why renderSelf poses it again before every
    // render instead of relying on a pose left from here.
    shown->pose(m_animate ? m_animationTime + m_animationOffset : m_animationOffset);
    // Back through the turn and the scale the skeleton is drawn with.
    math::MatrixStack drawn;
    // Built in the same order in which renderSelf applies its turn and scale, so the inverse takes
    // a widget-local point back into the skeleton's own space.
    drawn.rotate(TURN_AXIS, m_rotation);
    drawn.scale(m_scale.x, m_scale.y, 1.0f);
    math::Matrix back = drawn.top();
    // A zero scale component, such as (0, 1), makes the matrix singular; the point cannot be
    // mapped back, so it counts as a miss.
    if (!back.invertAffine()) return false;   // flattened to nothing
    Color texel;
    // It is a hit when nodeAt finds a node under the mapped point; texel is an out argument that
    // nodeAt fills.
    return shown->nodeAt(back.transformPoint(fromScreen(screenPoint)), nullptr, texel) != nullptr;
}

math::Rectangle SkeletonWidget::localBounds() const {
    if (bounds()) return Widget::localBounds();
    animation::Skeleton* shown = skeleton();
    return shown ? shown->bounds() : math::Rectangle(0.0f, 0.0f, 0.0f, 0.0f);
}

void SkeletonWidget::renderSelf(video::Canvas& canvas) {
    animation::Skeleton* shown = skeleton();
    if (!shown) return;
    // The matrix and colour are pushed before drawing and popped after, so the turn, scale and
    // tint stay local to this skeleton and do not reach later drawing.
    canvas.pushMatrix();
    canvas.rotateAxis(m_rotation, TURN_AXIS);
    canvas.scale(m_scale.x, m_scale.y, 1.0f);
    canvas.pushColor();
    canvas.multiplyColor(m_color);
    // Rendering always poses at time plus offset, whatever m_animate says; with animation off, the
    // time simply stays where it was set.
    shown->pose(m_animationTime + m_animationOffset);
    shown->render(canvas);
    canvas.popColor();
    canvas.popMatrix();
}

void SkeletonWidget::read(const bang::Dictionary& dictionary) {
    static const Symbol SKELETON(u"skeleton");
    static const Symbol ANIMATE(u"animate");
    static const Symbol ANIMATION_TIME(u"animationTime");
    static const Symbol ANIMATION_OFFSET(u"animationOffset");
    static const Symbol SCALE(u"scale");
    static const Symbol ROTATION(u"rotation");
    static const Symbol COLOR(u"color");
    static const Symbol ACTION(u"action");
    static const Symbol METHOD(u"method");
    static const Symbol SELECT_RANDOM_TIME(u"selectRandomAnimationTime");

    Widget::read(dictionary);
    // The name is written directly rather than through setSkeleton, so the time is not reset here;
    // animationTime below sets it.
    bang::lookup(dictionary, SKELETON, bang::TYPE_SYMBOL, m_skeletonName, SKELETON_WIDGET_READER);
    bang::lookup(dictionary, ANIMATE, bang::TYPE_SYMBOL, m_animate, SKELETON_WIDGET_READER);
    bang::lookup(dictionary, ANIMATION_TIME, bang::TYPE_NUM, m_animationTime, SKELETON_WIDGET_READER);
    bang::lookup(dictionary, ANIMATION_OFFSET, bang::TYPE_NUM, m_animationOffset, SKELETON_WIDGET_READER);
    bang::lookup(dictionary, SCALE, bang::TYPE_ARRAY, m_scale, SKELETON_WIDGET_READER);
    bang::lookup(dictionary, ROTATION, bang::TYPE_NUM, m_rotation, SKELETON_WIDGET_READER);
    bang::lookup(dictionary, COLOR, bang::TYPE_ARRAY, m_color, SKELETON_WIDGET_READER);
    bang::Dictionary action;
    Symbol method;
    // Checked last, so randomizeTime sees the skeleton just named and its random time replaces any
    // animationTime read above. It is skipped when no skeleton resolves.
    if (bang::lookup(dictionary, ACTION, bang::TYPE_DICT, action, SKELETON_WIDGET_READER) &&
        bang::lookup(action, METHOD, bang::TYPE_SYMBOL, method, SKELETON_WIDGET_READER) &&
        method == SELECT_RANDOM_TIME && skeleton())
        randomizeTime();
}

bool SkeletonWidget::serialize(std::FILE* file) const {
    if (!Widget::serialize(file) || !m_skeletonName.serialize(file)) return false;
    // Only values that differ from their defaults get a bit and a value, which keeps the stream
    // short. Example: animating with rotation 90 and everything else at default gives flags 1 | 16
    // = 17, followed by one float.
    unsigned char flags = 0;
    if (m_animate) flags |= FLAG_ANIMATE;
    if (m_animationTime != 0.0f) flags |= FLAG_TIME;
    if (m_animationOffset != 0.0f) flags |= FLAG_OFFSET;
    if (m_scale != math::Vector2D(1.0f, 1.0f)) flags |= FLAG_SCALE;
    if (m_rotation != 0.0f) flags |= FLAG_ROTATION;
    if (!isOpaqueWhite(m_color)) flags |= FLAG_COLOR;
    if (!file::serializeUChar(flags, file)) return false;
    // The values follow in the same bit order in which deserialize reads them; changing either
    // order breaks existing streams.
    if ((flags & FLAG_TIME) && !file::serializeFloat(m_animationTime, file)) return false;
    if ((flags & FLAG_OFFSET) && !file::serializeFloat(m_animationOffset, file)) return false;
    if ((flags & FLAG_SCALE) && !(file::serializeFloat(m_scale.x, file) && file::serializeFloat(m_scale.y, file)))
        return false;
    if ((flags & FLAG_ROTATION) && !file::serializeFloat(m_rotation, file)) return false;
    return !(flags & FLAG_COLOR) || m_color.serialize(file);
}

bool SkeletonWidget::deserialize(file::BufferBinary& buffer) {
    if (!Widget::deserialize(buffer)) return false;
    Symbol skeletonName;
    unsigned char flags = 0;
    // The locals start at the defaults that serialize leaves out, so an unset bit yields the
    // default value.
    float time = 0.0f;
    float offset = 0.0f;
    math::Vector2D scale(1.0f, 1.0f);
    float rotation = 0.0f;
    Color color(1.0f, 1.0f, 1.0f, 1.0f);
    // Each optional read runs only when its bit is set, and the chain stops at the first failed
    // read.
    const bool whole = skeletonName.deserialize(buffer) && file::deserializeUChar(flags, buffer) &&
                       (!(flags & FLAG_TIME) || file::deserializeFloat(time, buffer)) &&
                       (!(flags & FLAG_OFFSET) || file::deserializeFloat(offset, buffer)) &&
                       (!(flags & FLAG_SCALE) ||
                        (file::deserializeFloat(scale.x, buffer) && file::deserializeFloat(scale.y, buffer))) &&
                       (!(flags & FLAG_ROTATION) || file::deserializeFloat(rotation, buffer)) &&
                       (!(flags & FLAG_COLOR) || color.deserialize(buffer));
    // This widget's own fields are committed only after everything has been read and checked, so a
    // cut-short or bad stream leaves them as they were, even though Widget::deserialize has
    // already run.
    if (!whole) {
        logReportf(u"GUI::SkeletonWidget::deserialize: the state of skeleton widget '%s' is cut short", name().text());
        return false;
    }
    // The five floats are checked; any NaN or infinity rejects the whole state.
    if (!allFinite({time, offset, scale.x, scale.y, rotation})) {
        logReportf(u"GUI::SkeletonWidget::deserialize: skeleton widget '%s' has a time, scale or rotation that is "
                   u"no number",
                   name().text());
        return false;
    }
    m_skeletonName = skeletonName;
    m_animate = (flags & FLAG_ANIMATE) != 0;
    m_animationTime = time;
    m_animationOffset = offset;
    m_scale = scale;
    m_rotation = rotation;
    m_color = color;
    return true;
}

}  // namespace GUI
