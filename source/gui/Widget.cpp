/*
 * Implements the base widget: a tree of children placed relative to their parent, with an
 * animation and a script channel for each page state, dictionary reading and writing, binary
 * saving of positions and visibility, event routing, and scripts run in a context that names the
 * widget and its page. A plain widget finds its page, its state and its time only by asking its
 * parent, so drawing, updating and event handling all need the widget to sit under a page. Each
 * update evaluates the current state's animation and fires its script channel before the children
 * update. Rendering wraps the widget's own drawing, then its children's, then renderAfterChildren
 * in the same transform. Events go first to the widget's own handler, chosen by kind, and then to
 * its children from last to first.
 */
#include "gui/Widget.h"

#include <algorithm>

#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/ScriptFrameList.h"
#include "bang/ScriptManager.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "framework/InputEvent.h"
#include "framework/VideoServices.h"
#include "gui/FrameworkScripts.h"
#include "gui/Page.h"
#include "gui/WidgetDispatch.h"
#include "gui/WidgetTable.h"
#include "math/Bounds2D.h"
#include "misc/Log.h"
#include "text/FormattedText.h"
#include "video/AnimationDefinition.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

// The reader name that read passes to each bang::lookup.
constexpr const char16_t* WIDGET_READER = u"GUI::Widget::read";

// Indexed by page state in the order enter, active, exit, inactive; the same names key the
// "animation" and "scriptChannel" subdictionaries. There is no range check here, so only callers
// that loop over the states or test the range reach it.
const Symbol& stateNameSymbol(int state) {
    static const Symbol NAMES[PAGE_STATE_COUNT] = {Symbol(u"enter"), Symbol(u"active"), Symbol(u"exit"),
                                                   Symbol(u"inactive")};
    return NAMES[state];
}

}  // namespace

// Out-of-range states, such as -1 or PAGE_STATE_COUNT, give the empty symbol.
Symbol pageStateName(int state) {
    if (state < 0 || state >= PAGE_STATE_COUNT) return Symbol::empty();
    return stateNameSymbol(state);
}

// Linear search over the four names; an unknown name gives -1.
int pageStateFromName(Symbol name) {
    for (int state = 0; state < PAGE_STATE_COUNT; ++state)
        if (stateNameSymbol(state) == name) return state;
    return -1;
}

// ---- construction ----------------------------------------------------------------------------

Widget::Widget() : m_name(Symbol::empty()) {}

// Children go first, each released from the page and disposed while this widget is still whole.
// Then every state's animation is deleted and its channel disposed, and last the bounds shape; the
// widget owns all of these.
Widget::~Widget() {
    clearChildren();
    for (int state = 0; state < PAGE_STATE_COUNT; ++state) {
        delete m_stateAnimations[state];
        WidgetDispatch::dispose(m_stateScriptChannels[state]);
    }
    delete m_bounds;
}

// ---- the tree ----------------------------------------------------------------------------------

void Widget::addChild(Widget* child) {
    // A null child is ignored without a report.
    if (!child) return;
    // Walks from this widget up to the root. If the child is this widget or any ancestor of it,
    // adding it would make a cycle, so it is refused with a log report. Example: adding the root
    // under its own grandchild stops when the walk reaches the root.
    for (const Widget* ancestor = this; ancestor; ancestor = ancestor->m_parent) {
        if (ancestor == child) {
            logReportf(u"GUI::Widget::addChild: widget '%s' cannot become a child of '%s', which lies inside it",
                       child->m_name.text(), m_name.text());
            return;
        }
    }
    // A child that already has a parent, this one included, is detached there first, which runs
    // that parent's release and childRemoved steps. This keeps the child from being listed twice.
    if (child->m_parent) child->m_parent->detachChild(child);
    child->m_parent = this;
    m_children.put(child);
}

// Unlinks a child without destroying it. The page's forgetWidgetsIn runs first, while the child is
// still listed and linked. The child is then removed from the list, childRemoved runs, and the
// child's parent is cleared. Returns null when the child is not listed; otherwise the caller owns
// the returned widget.
Widget* Widget::detachChild(Widget* child) {
    const int index = m_children.indexOf(child);
    if (index < 0) return nullptr;
    releaseFromPage(child);
    m_children.removeAt(static_cast<unsigned>(index));
    childRemoved(child);
    child->m_parent = nullptr;
    return child;
}

// A child that is not listed, null included, is only logged, and nothing is disposed.
void Widget::removeChild(Widget* child) {
    if (!detachChild(child)) {
        logReport(String(u"Child '") + (child ? child->m_name.toString() : String(u"")) +
                  u"' not found in widget: '" + m_name.toString() + u"'");
        return;
    }
    WidgetDispatch::dispose(child);
}

// Children are taken from the back, so the list loses one each round. Each gets the same release,
// childRemoved and unlink steps as in detachChild and is then disposed.
void Widget::clearChildren() {
    while (!m_children.isEmpty()) {
        Widget* child = m_children.back();
        releaseFromPage(child);
        m_children.pop();
        childRemoved(child);
        child->m_parent = nullptr;
        WidgetDispatch::dispose(child);
    }
}

// Does nothing when this widget is not under a page.
void Widget::releaseFromPage(Widget* child) {
    if (Page* owner = page()) owner->forgetWidgetsIn(child);
}

// ---- virtual operations ---------------------------------------------------------------------

void Widget::update(float seconds) {
    const WidgetDispatch dispatch;
    Page* owner = page();
    // A hidden widget, or one outside a page, neither animates nor fires scripts, and its children
    // are not updated either.
    if (!owner || !m_visible) return;
    const int state = owner->state();
    const float time = owner->timeInState();
    // The state's animation is evaluated at the time spent in the state. Without one, the
    // animation state is reset to its default.
    if (const animation::AnimationDefinition* animation = stateAnimationAt(state))
        animation->evaluate(time, m_animationState);
    else
        m_animationState = animation::AnimationState();
    // Fires the channel over the interval just passed, clamped at 0. Example: time 0.25 with
    // seconds 0.4 fires over [0, 0.25].
    if (bang::ScriptFrameList* channel = stateScriptChannelAt(state)) channel->fire(std::max(time - seconds, 0.0f), time);
    // A script may change the children while they update.
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->update(seconds);
}

// Hidden and culled widgets, widgets outside a page and those of an inactive page are skipped with
// their whole subtree. Children draw in list order, so later ones land over earlier ones.
void Widget::render(video::Canvas& canvas) {
    if (!isRenderable()) return;
    const WidgetDispatch dispatch;
    pushTransform(canvas);
    renderSelf(canvas);
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->render(canvas);
    renderAfterChildren(canvas);
    popTransform(canvas);
}

// Adds this widget to the page's focusables when it is keyboardFocusable, then recurses into every
// child, focusable or not.
void Widget::registerWithPage() {
    if (m_keyboardFocusable)
        if (Page* owner = page()) owner->addFocusable(this);
    for (Widget* child : m_children) child->registerWithPage();
}

// The base preload only recurses.
void Widget::preload() {
    for (Widget* child : m_children) child->preload();
}

// These page-state hooks only pass the call to each child by index; the size is read again each
// round.
void Widget::onPageEnter() {
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->onPageEnter();
}

void Widget::onPageActive() {
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->onPageActive();
}

void Widget::onPageExit() {
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->onPageExit();
}

void Widget::onPageInactive() {
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->onPageInactive();
}

Symbol Widget::typeName() const {
    static const Symbol NAME(u"widget");
    return NAME;
}

// A plain widget is in a page only when its parent is, so a widget with no parent answers false.
bool Widget::isInPage() const { return m_parent && m_parent->isInPage(); }

// Same walk as isInPage: the parent chain answers, and a widget with no parent gives null.
Page* Widget::page() const { return m_parent ? m_parent->page() : nullptr; }

// Depth first: this widget, then the children in list order. The first match wins, so of widgets
// that share a name, the earliest in that order is found.
Widget* Widget::findWidget(Symbol name) {
    if (m_name == name) return this;
    for (Widget* child : m_children)
        if (Widget* found = child->findWidget(name)) return found;
    return nullptr;
}

// A plain widget counts as hovered only through a hovered descendant.
bool Widget::isHovered() {
    for (Widget* child : m_children)
        if (child->isHovered()) return true;
    return false;
}

void Widget::keyboardFocusGained() {}
void Widget::loseMouseCapture() {}
void Widget::keyboardFocusLost() {}

// The base reset only recurses.
void Widget::resetInput() {
    for (Widget* child : m_children) child->resetInput();
}

// Adds the position of this widget and of every ancestor, so each position is an offset from the
// parent. Animation transforms are not included; fromScreen subtracts the same sum.
math::Vector2D Widget::toScreen(const math::Vector2D& point) const {
    math::Vector2D result = point;
    for (const Widget* widget = this; widget; widget = widget->m_parent) result = result + widget->m_position;
    return result;
}

math::Vector2D Widget::fromScreen(const math::Vector2D& point) const {
    math::Vector2D result = point;
    for (const Widget* widget = this; widget; widget = widget->m_parent) result = result - widget->m_position;
    return result;
}

void Widget::setPosition(const math::Vector2D& position) { m_position = position; }

void Widget::setVisible(bool visible) { m_visible = visible; }

// When a bounds shape is set, its exact shape decides. Otherwise the rectangle from localBounds
// decides, which for a plain widget without bounds is zero-sized at the origin.
bool Widget::contains(const math::Vector2D& screenPoint) const {
    const math::Vector2D local = fromScreen(screenPoint);
    if (m_bounds) return m_bounds->contains(local);
    return localBounds().contains(local);
}

math::Rectangle Widget::localBounds() const {
    if (m_bounds) return m_bounds->boundingRectangle();
    return math::Rectangle(0.0f, 0.0f, 0.0f, 0.0f);
}

// The local rectangle moved to the screen and grown by each visible child's screen bounds,
// recursively; hidden children and their subtrees are left out.
math::Rectangle Widget::screenBounds() const {
    math::Rectangle result = localBounds();
    result.move(toScreen(math::Vector2D(0.0f, 0.0f)));
    for (const Widget* child : m_children)
        if (child->m_visible) result.include(child->screenBounds());
    return result;
}

// Passed upward; the widget with no parent answers with itself.
Widget* Widget::layoutChanged() { return m_parent ? m_parent->layoutChanged() : this; }

// ensureVisible, scrollBy and notifyParent only pass the request to the parent; a widget with no
// parent drops it.
void Widget::ensureVisible(const math::Rectangle& screenRectangle, bool horizontally, bool vertically) {
    if (m_parent) m_parent->ensureVisible(screenRectangle, horizontally, vertically);
}

void Widget::scrollBy(const math::Vector2D& offset) {
    if (m_parent) m_parent->scrollBy(offset);
}

void Widget::notifyParent(bool flag) {
    if (m_parent) m_parent->notifyParent(flag);
}

// The base mouse and character handlers take nothing.
bool Widget::mouseDown(const framework::Event&) { return false; }
bool Widget::mouseUp(const framework::Event&) { return false; }
bool Widget::mouseMove(const framework::Event&) { return false; }
bool Widget::characterTyped(const framework::Event&) { return false; }

// Keys run the onKeyPress or onKeyRelease procedure; runKeyScript decides whether they count as
// handled.
bool Widget::keyDown(const framework::Event& event) { return runKeyScript(m_onKeyPress, event); }

bool Widget::keyUp(const framework::Event& event) { return runKeyScript(m_onKeyRelease, event); }

void Widget::cancelHover(const framework::Event& event) {
    for (Widget* child : m_children) child->cancelHover(event);
}

// Places children downward from top, keeping each x. Each child's rectangle top goes to y, then y
// drops by the child's height plus the gap. Example: top 100, gap 5, a child with bounds y -10 and
// h 20 gets position y 100-20+10 = 90 and spans 80..100; the next y is 75. Only the child's
// localBounds count, not its descendants.
void Widget::stackChildrenDown(float top, float gap) {
    float y = top;
    for (Widget* child : m_children) {
        const math::Rectangle bounds = child->localBounds();
        child->setPosition(math::Vector2D(child->m_position.x, y - bounds.m_h - bounds.m_y));
        y = y - bounds.m_h - gap;
    }
}

// The mirror of stackChildrenDown: each child's rectangle bottom goes to y, then y rises by the
// child's height plus the gap. Example: bottom 0, gap 2, a child with bounds y -3 and h 10 gets
// position y 3 and spans 0..10; the next y is 12.
void Widget::stackChildrenUp(float bottom, float gap) {
    float y = bottom;
    for (Widget* child : m_children) {
        const math::Rectangle bounds = child->localBounds();
        child->setPosition(math::Vector2D(child->m_position.x, y - bounds.m_y));
        y = y + bounds.m_h + gap;
    }
}

// Writes x, y and the visible flag as the byte 0 or 1, then each child's record in list order,
// stopping at the first failed write. There are no names or counts in the data, so deserialize
// needs a tree of the same shape.
bool Widget::serialize(std::FILE* file) const {
    bool ok = file::serializeFloat(m_position.x, file) && file::serializeFloat(m_position.y, file) &&
              file::serializeUChar(m_visible ? 1 : 0, file);
    for (unsigned i = 0; ok && i < m_children.size(); ++i) ok = m_children.get(i)->serialize(file);
    return ok;
}

// Reads this widget's record, then one record for each child in the order serialize wrote them.
// Short data, or a visible byte other than 0 or 1, fails before this widget changes. A failing
// child returns false after this widget and the earlier children were already updated.
bool Widget::deserialize(file::BufferBinary& buffer) {
    float x = 0.0f;
    float y = 0.0f;
    unsigned char visible = 0;
    if (!file::deserializeFloat(x, buffer) || !file::deserializeFloat(y, buffer) ||
        !file::deserializeUChar(visible, buffer)) {
        logReportf(u"GUI::Widget::deserialize: the state of widget '%s' is cut short", m_name.text());
        return false;
    }
    if (visible > 1) {
        logReportf(u"GUI::Widget::deserialize: widget '%s' has the visible flag %d, not 0 or 1", m_name.text(),
                   static_cast<int>(visible));
        return false;
    }
    m_position = math::Vector2D(x, y);
    m_visible = visible != 0;
    for (unsigned i = 0; i < m_children.size(); ++i)
        if (!m_children.get(i)->deserialize(buffer)) return false;
    return true;
}

void Widget::read(const bang::Dictionary& dictionary) {
    static const Symbol NAME(u"name");
    static const Symbol POSITION(u"position");
    static const Symbol VISIBLE(u"visible");
    static const Symbol KEYBOARD_FOCUSABLE(u"keyboardFocusable");
    static const Symbol CHILDREN(u"children");
    static const Symbol ON_KEY_PRESS(u"onKeyPress");
    static const Symbol ON_KEY_RELEASE(u"onKeyRelease");
    static const Symbol ANIMATION(u"animation");
    static const Symbol SCRIPT_CHANNEL(u"scriptChannel");
    static const Symbol BOUNDS(u"bounds");

    // Default children are made only when there are none, so a widget read a second time does not
    // get a second set.
    if (m_children.isEmpty()) createDefaultChildren();
    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_name, WIDGET_READER);
    bang::lookup(dictionary, POSITION, bang::TYPE_ARRAY, m_position, WIDGET_READER);
    bool visible = m_visible;
    // The flag goes through setVisible so that an override sees the change; a missing key leaves
    // the current value.
    if (bang::lookup(dictionary, VISIBLE, bang::TYPE_SYMBOL, visible, WIDGET_READER)) setVisible(visible);
    bang::lookup(dictionary, KEYBOARD_FOCUSABLE, bang::TYPE_SYMBOL, m_keyboardFocusable, WIDGET_READER);
    bang::Array ids;
    // readChildren can replace every current child, and it runs before the scripts, animations,
    // channels and bounds are read.
    if (bang::lookup(dictionary, CHILDREN, bang::TYPE_ARRAY, ids, WIDGET_READER)) readChildren(ids);
    bang::lookup(dictionary, ON_KEY_PRESS, bang::TYPE_ARRAY, m_onKeyPress, WIDGET_READER);
    bang::lookup(dictionary, ON_KEY_RELEASE, bang::TYPE_ARRAY, m_onKeyRelease, WIDGET_READER);

    bang::Dictionary animations;
    // A new AnimationDefinition is made for each state whose name holds a dictionary, and it
    // replaces and frees the old one. States missing from the dictionary keep their current
    // animation.
    if (bang::lookup(dictionary, ANIMATION, bang::TYPE_DICT, animations, WIDGET_READER)) {
        for (int state = 0; state < PAGE_STATE_COUNT; ++state) {
            bang::Dictionary definition;
            if (!bang::lookup(animations, stateNameSymbol(state), bang::TYPE_DICT, definition, WIDGET_READER))
                continue;
            auto* animation = new animation::AnimationDefinition();
            animation->read(definition);
            setStateAnimation(state, animation);
        }
    }
    bang::Dictionary channels;
    // Works like the animations: each listed state gets a new ScriptFrameList that replaces the
    // old channel, and unlisted states keep theirs.
    if (bang::lookup(dictionary, SCRIPT_CHANNEL, bang::TYPE_DICT, channels, WIDGET_READER)) {
        for (int state = 0; state < PAGE_STATE_COUNT; ++state) {
            bang::Dictionary definition;
            if (!bang::lookup(channels, stateNameSymbol(state), bang::TYPE_DICT, definition, WIDGET_READER))
                continue;
            auto* channel = new bang::ScriptFrameList();
            channel->read(definition);
            setStateScriptChannel(state, channel);
        }
    }
    bang::Dictionary bounds;
    // A new bounds shape replaces and frees any old one.
    if (bang::lookup(dictionary, BOUNDS, bang::TYPE_DICT, bounds, WIDGET_READER))
        setBounds(math::makeBounds2D(bounds));
}

void Widget::readChildren(const bang::Array& ids) {
    // Existing children are disposed and the defaults made again, so the ids are added after the
    // default children.
    if (!m_children.isEmpty()) {
        clearChildren();
        createDefaultChildren();
    }
    WidgetTable& table = WidgetTable::instance();
    for (unsigned i = 0; i < ids.size(); ++i) {
        const bang::Token& id = ids.get(i);
        // Each id must be a symbol whose widget the WidgetTable gives up; this widget then owns
        // it. Any other id is only logged, with its index and the children adopted so far, and
        // loading goes on with the next id.
        Widget* child = id.type() == bang::TYPE_SYMBOL ? table.remove(id.symbol()) : nullptr;
        if (child) {
            addChild(child);
            continue;
        }
        // What was adopted so far, to find the place in the data.
        const Page* owner = page();
        String report = u"Widget " + m_name.toString() + u" in page " +
                        (owner ? owner->name().toString() : String(u"")) + u" failed to load child " +
                        string::fromUInt(i) + u"\n";
        for (unsigned c = 0; c < m_children.size(); ++c) {
            bang::Dictionary written;
            m_children.get(c)->write(written);
            report += u"Child " + string::fromUInt(c) + u") " + bang::Token(written).toDisplayString() + u"\n";
        }
        logReport(report);
    }
}

// Only name, position and visible are written; children, key scripts, animations, channels and
// bounds are not.
void Widget::write(bang::Dictionary& dictionary) const {
    static const Symbol NAME(u"name");
    static const Symbol POSITION(u"position");
    static const Symbol VISIBLE(u"visible");
    dictionary.insert(NAME, bang::Token(m_name, true));
    bang::Token position;
    bang::vector2DToToken(m_position, position);
    dictionary.insert(POSITION, position);
    dictionary.insert(VISIBLE, bang::Token::fromBool(m_visible));
}

// Plain widgets allow culling; isCulled needs every widget in the subtree to allow it.
bool Widget::isCullable() const { return true; }

void Widget::renderSelf(video::Canvas&) {}
void Widget::renderAfterChildren(video::Canvas&) {}
void Widget::renderOverlay(video::Canvas&) {}
void Widget::childRemoved(Widget*) {}
void Widget::createDefaultChildren() {}

// ---- events ------------------------------------------------------------------------------------

bool Widget::handleOwnSlot(const framework::Event& event) {
    switch (event.kind()) {
        case framework::Event::MOUSE_MOTION:
            return mouseMove(event);
        case framework::Event::MOUSE_BUTTON_DOWN:
            return mouseDown(event);
        case framework::Event::MOUSE_BUTTON_UP:
            return mouseUp(event);
        case framework::Event::KEY_DOWN:
            return keyDown(event);
        case framework::Event::KEY_UP:
            return keyUp(event);
        case framework::Event::CHARACTER:
            return characterTyped(event);
        default:
            return false;
    }
}

// A widget that does not accept events passes none to its children either. The widget itself gets
// the first chance, then its children.
bool Widget::handleEvent(const framework::Event& event) {
    if (!acceptsEvents()) return false;
    const WidgetDispatch dispatch;
    if (handleOwnSlot(event)) return true;
    return offerToChildren(event);
}

// Goes from the last child to the first, so the child drawn on top is offered the event first.
bool Widget::offerToChildren(const framework::Event& event) {
    // A handler may take children out while it runs: the walk goes on below
    // the place it has reached, within what is left.
    for (unsigned i = m_children.size(); i > 0;) {
        --i;
        // After a handler removed children, i can point past the end. It is set to the new size,
        // so the next decrement lands on the last child left. Example: 4 children, child 3 removes
        // children 1 to 3; i becomes 2, is reset to 1, and child 0 is offered next.
        if (i >= m_children.size()) {
            i = m_children.size();
            continue;
        }
        if (m_children.get(i)->handleEvent(event)) return true;
    }
    return false;
}

// These notices only travel down to every child, with their numbers unchanged.
void Widget::databaseNotice1(std::int32_t a, std::int32_t b) {
    for (Widget* child : m_children) child->databaseNotice1(a, b);
}

void Widget::databaseNotice2(std::int32_t a) {
    for (Widget* child : m_children) child->databaseNotice2(a);
}

void Widget::databaseNotice5(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    for (Widget* child : m_children) child->databaseNotice5(a, b, c, d);
}

void Widget::databaseNotice6(std::int32_t a, std::int32_t b) {
    for (Widget* child : m_children) child->databaseNotice6(a, b);
}

// ---- fields ------------------------------------------------------------------------------------

void Widget::setBounds(math::Bounds2D* bounds) {
    // Takes ownership. Setting the same pointer again does nothing, so it is not freed while still
    // held; null removes the shape.
    if (bounds == m_bounds) return;
    delete m_bounds;
    m_bounds = bounds;
}

animation::AnimationDefinition* Widget::stateAnimation() const {
    // None outside a page; otherwise the entry for the page's current state.
    return page() ? stateAnimationAt(pageState()) : nullptr;
}

animation::AnimationDefinition* Widget::stateAnimationAt(int state) const {
    if (state < 0 || state >= PAGE_STATE_COUNT) return nullptr;
    return m_stateAnimations[state];
}

// Takes ownership: for an out-of-range state the given definition is freed at once, and a
// different definition replaces and frees the old one.
void Widget::setStateAnimation(int state, animation::AnimationDefinition* definition) {
    if (state < 0 || state >= PAGE_STATE_COUNT) {
        delete definition;
        return;
    }
    if (m_stateAnimations[state] == definition) return;
    delete m_stateAnimations[state];
    m_stateAnimations[state] = definition;
}

bang::ScriptFrameList* Widget::stateScriptChannel() const {
    return page() ? stateScriptChannelAt(pageState()) : nullptr;
}

bang::ScriptFrameList* Widget::stateScriptChannelAt(int state) const {
    if (state < 0 || state >= PAGE_STATE_COUNT) return nullptr;
    return m_stateScriptChannels[state];
}

// Ownership works as in setStateAnimation, except that the old channel is disposed through
// WidgetDispatch instead of deleted.
void Widget::setStateScriptChannel(int state, bang::ScriptFrameList* channel) {
    if (state < 0 || state >= PAGE_STATE_COUNT) {
        delete channel;
        return;
    }
    if (m_stateScriptChannels[state] == channel) return;
    // The channel may be firing the script that replaces it.
    WidgetDispatch::dispose(m_stateScriptChannels[state]);
    m_stateScriptChannels[state] = channel;
}

// Outside a page the state reads as PAGE_INACTIVE, and pageTime reads 0.
int Widget::pageState() const {
    const Page* owner = page();
    return owner ? owner->state() : PAGE_INACTIVE;
}

float Widget::pageTime() const {
    const Page* owner = page();
    return owner ? owner->timeInState() : 0.0f;
}

// ---- questions ---------------------------------------------------------------------------------

bool Widget::acceptsEvents() const {
    // Only this widget's own flag is checked, not its ancestors' (isShown walks them), plus a page
    // that is entering or active.
    if (!m_visible) return false;
    const Page* owner = page();
    return owner && (owner->state() == PAGE_ENTER || owner->state() == PAGE_ACTIVE);
}

// True only when this widget and every ancestor have the visible flag set.
bool Widget::isShown() const {
    for (const Widget* widget = this; widget; widget = widget->m_parent)
        if (!widget->m_visible) return false;
    return true;
}

bool Widget::isRenderable() const {
    if (!m_visible) return false;
    const Page* owner = page();
    return owner && owner->state() != PAGE_INACTIVE && !isCulled();
}

namespace {

// One widget anywhere in the subtree that refuses culling keeps the whole subtree from being
// culled.
bool wholeTreeCullable(const Widget& widget) {
    if (!widget.isCullable()) return false;
    for (const Widget* child : widget.children())
        if (!wholeTreeCullable(*child)) return false;
    return true;
}

}  // namespace

// Culled when the whole subtree allows it and its screen bounds miss the window's rectangle from
// (0,0) to the window size.
bool Widget::isCulled() const {
    if (!wholeTreeCullable(*this)) return false;
    const Size2D size = framework::videoServices().windowSize();
    const math::Rectangle window(0.0f, 0.0f, static_cast<float>(size.w), static_cast<float>(size.h));
    return !screenBounds().intersects(window);
}

// ---- drawing -------------------------------------------------------------------------------------

void Widget::pushTransform(video::Canvas& canvas) const {
    // The translation comes first, then the animation state, and only when the current state has
    // an animation; popTransform undoes both in reverse order, so the two must be paired.
    canvas.translateXY(m_position.x, m_position.y);
    if (stateAnimation()) m_animationState.apply(canvas);
}

void Widget::popTransform(video::Canvas& canvas) const {
    if (stateAnimation()) m_animationState.unapply(canvas);
    canvas.translateXY(-m_position.x, -m_position.y);
}

// A second walk of the tree with the same skipping and transforms as render, calling renderOverlay
// instead and no after-children hook.
void Widget::renderOverlayPass(video::Canvas& canvas) {
    if (!isRenderable()) return;
    pushTransform(canvas);
    renderOverlay(canvas);
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->renderOverlayPass(canvas);
    popTransform(canvas);
}

// Evaluates the current state's animation at the page's time for this widget and every descendant,
// hidden ones included, without firing script channels.
void Widget::refreshAnimation() {
    const animation::AnimationDefinition* animation = stateAnimation();
    if (animation)
        animation->evaluate(pageTime(), m_animationState);
    else
        m_animationState = animation::AnimationState();
    for (Widget* child : m_children) child->refreshAnimation();
}

math::Vector2D Widget::keepTextOnScreen(text::FormattedText& text, float mx, float my) const {
    // Clamping happens in screen space: the text is moved to the screen, clamped with margins mx
    // and my, and put back. The clamped place is returned in local coordinates, and the text's own
    // position is unchanged.
    const math::Vector2D local = text.position();
    text.setPosition(toScreen(local));
    const math::Vector2D screen = text.clampToScreen(mx, my);
    text.setPosition(local);
    return fromScreen(screen);
}

void Widget::drawTooltip(video::Canvas& canvas, const String& text) {
    static const Symbol FONT(u"fontSystem");
    const bool animated = stateAnimation() != nullptr;
    if (animated) m_animationState.apply(canvas);

    // A fresh text each call, at offset (0, -30) with alignment x 0 and y 0.5, kept at least 10
    // units from the screen edges.
    text::FormattedText tooltip(db(), FONT);
    tooltip.setText(text);
    tooltip.style().setAlignment(math::Vector2D(0.0f, 0.5f));
    tooltip.setPosition(math::Vector2D(0.0f, -30.0f));
    tooltip.setPosition(keepTextOnScreen(tooltip, 10.0f, 10.0f));

    // The box is the text bounds grown by 2 on every side. A 30% black shadow sits 4 units to the
    // right and 4 down, then come the white fill, the black outline and the text.
    math::Rectangle box = tooltip.bounds();
    box.move(math::Vector2D(-2.0f, -2.0f));
    box.m_w += 4.0f;
    box.m_h += 4.0f;
    math::Rectangle shadow = box;
    shadow.move(math::Vector2D(4.0f, -4.0f));
    canvas.fillRectangle(shadow, Color(0.0f, 0.0f, 0.0f, 0.3f));
    canvas.fillRectangle(box, Color(1.0f, 1.0f, 1.0f, 1.0f));
    canvas.drawRectangleOutline(box, 1.0f, Color(0.0f, 0.0f, 0.0f, 1.0f));
    tooltip.render(canvas);

    if (animated) m_animationState.unapply(canvas);
}

// ---- scripts --------------------------------------------------------------------------------------

bang::Dictionary* Widget::newContext() const {
    // A new dictionary with "this" set to the widget's name and "page" set to the page's name, or
    // the empty symbol outside a page; the caller pushes it onto the process.
    static const Symbol THIS(u"this");
    static const Symbol PAGE(u"page");
    auto* context = new bang::Dictionary();
    context->insert(THIS, bang::Token(m_name));
    const Page* owner = isInPage() ? page() : nullptr;
    context->insert(PAGE, bang::Token(owner ? owner->name() : Symbol::empty()));
    return context;
}

bang::Interpreter* Widget::spawnScript(Symbol procedureName) const {
    bang::ScriptManager* manager = frameworkScriptManager(u"GUI::Widget::spawnScript");
    // No script manager, or a null result from spawnByName, gives null and pushes no context.
    bang::Interpreter* process = manager ? manager->spawnByName(procedureName) : nullptr;
    if (process) process->pushDictionary(newContext());
    return process;
}

bang::Interpreter* Widget::spawnScript(const bang::Array& procedure) const {
    bang::ScriptManager* manager = frameworkScriptManager(u"GUI::Widget::spawnScript");
    // Returns null only when there is no script manager.
    if (!manager) return nullptr;
    bang::Interpreter* process = manager->spawnUnnamed(procedure);
    process->pushDictionary(newContext());
    return process;
}

bang::Interpreter* Widget::spawnScript(Symbol processName, const bang::Array& procedure) const {
    bang::ScriptManager* manager = frameworkScriptManager(u"GUI::Widget::spawnScript");
    if (!manager) return nullptr;
    bang::Interpreter* process = manager->spawn(processName, procedure);
    process->pushDictionary(newContext());
    return process;
}

void Widget::runScript(Symbol processName, const bang::Array& procedure) const {
    // Empty procedures are skipped. Otherwise the process runs to completion before this returns,
    // so the handler has finished by the time the caller goes on.
    if (procedure.size() == 0) return;
    const WidgetDispatch dispatch;
    if (bang::Interpreter* process = spawnScript(processName, procedure))
        process->scriptManager()->runToCompletion(process);
}

bool Widget::runKeyScript(const bang::Array& procedure, const framework::Event& event) const {
    // An empty procedure, or no script manager, leaves the key unhandled.
    if (procedure.size() == 0) return false;
    const WidgetDispatch dispatch;
    bang::Interpreter* process = spawnScript(procedure);
    if (!process) return false;
    // The key code, then the modifiers, are pushed as numbers; the key counts as handled unless
    // the result is false.
    process->push(bang::Token(static_cast<float>(event.key())));
    process->push(bang::Token(static_cast<float>(event.modifiers())));
    // A script that leaves nothing counts as consuming the key.
    const bang::Token result = process->scriptManager()->runToCompletion(process);
    return !result.isFalse();
}

}  // namespace GUI
