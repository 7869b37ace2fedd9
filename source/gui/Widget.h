#pragma once
// GUI::Widget: the base of every element of the on-screen interface. Widgets
// form trees whose roots are pages (gui/Page.h); a widget owns its children,
// which it updates and draws in child order and offers input events to in
// reverse order (the last added, drawn on top, first).
//
// Coordinates are window pixels with the origin at the lower-left corner and y
// up. A widget's position is the offset of its origin from its parent's; its
// own geometry (bounds) is given around its origin.
//
// Each widget belongs to the page at the root of its tree and animates by that
// page's state (enter, active, exit, inactive) and the page's time in it: per
// state an animation definition, evaluated at that time and applied when the
// widget draws, and a channel of timed scripts. A widget outside a page is
// neither updated, drawn nor given events.
//
// Dictionary form (read; absent keys leave the field alone), in this order:
//   "name" (symbol), "position" [x y], "visible" (anything but the symbol
//   false is true), "keyboardFocusable" (symbol), "children" (widget ids of
//   the widget table, adopted in order; a second "children" replaces the
//   earlier children), "onKeyPress" and "onKeyRelease" (procedures),
//   "animation" and "scriptChannel" (dictionaries keyed by the state names
//   "enter", "active", "exit", "inactive"), "bounds" (a rectangle or circle
//   dictionary with "type").
// write gives "name" (executable symbol), "position" and "visible".
//
// Binary state: position x and y (two little-endian floats), visible (one byte,
// 0 or 1), then every child in child order in its own form. Reading checks
// every field against what the buffer holds: a short or malformed state gives
// false (the widgets read before the fault keep what they read).
//
// Scripts of a widget run in the script manager "framework" of the default
// database, with a dictionary on the dictionary stack holding `this` (the
// widget's name) and `page` (its page's name, or the empty symbol), both
// literal symbols.

#include <cstdint>
#include <cstdio>

#include "bang/Array.h"
#include "container/Vector.h"
#include "framework/EventHandler.h"
#include "gui/DatabaseListener.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "string/XString.h"
#include "video/AnimationState.h"
#include "video/RenderableObject.h"

namespace animation {
class AnimationDefinition;
}
namespace bang {
class Dictionary;
class Interpreter;
class ScriptFrameList;
}  // namespace bang
namespace file {
class BufferBinary;
}
namespace framework {
class Event;
}
namespace math {
class Bounds2D;
}
namespace text {
class FormattedText;
}
namespace video {
class Canvas;
}

namespace GUI {

class Page;

// The states of a page (gui/Page.h), which its widgets animate by.
enum PageState : std::int32_t {
    PAGE_ENTER = 0,
    PAGE_ACTIVE = 1,
    PAGE_EXIT = 2,
    PAGE_INACTIVE = 3,
};
constexpr int PAGE_STATE_COUNT = 4;

class Widget : public video::RenderableObject, public framework::EventHandler, public DatabaseListener {
public:
    Widget();
    // Deletes the children (last first), the state animations and script
    // channels and the bounds shape.
    ~Widget() override;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // ---- virtual operations, in slot order --------------------------------------------
    // Outside a page or while invisible: nothing, not even below. Otherwise the
    // state animation evaluated at the page's time in state (neutral without
    // one), the state script channel fired over [max(t - seconds, 0), t), then
    // every child.
    void update(float seconds) override;
    // When renderable: pushTransform, renderSelf, the children, renderAfterChildren, popTransform.
    void render(video::Canvas& canvas) override;
    // When keyboard-focusable, joins its page's focus list; then the children.
    virtual void registerWithPage();
    virtual void preload();
    virtual void onPageEnter();
    virtual void onPageActive();
    virtual void onPageExit();
    virtual void onPageInactive();
    // "widget".
    virtual Symbol typeName() const;
    // The parent's answer; false without a parent.
    virtual bool isInPage() const;
    // The page at the root of the tree, or null outside a page.
    virtual Page* page() const;
    // This widget when its name matches, else the first match below, depth first.
    virtual Widget* findWidget(Symbol name);
    // True when a child is hovered.
    virtual bool isHovered();
    virtual void keyboardFocusGained();
    virtual void loseMouseCapture();
    virtual void keyboardFocusLost();
    // The children's.
    virtual void resetInput();
    // p plus the positions of this widget and its ancestors, and back.
    virtual math::Vector2D toScreen(const math::Vector2D& point) const;
    virtual math::Vector2D fromScreen(const math::Vector2D& point) const;
    virtual void setPosition(const math::Vector2D& position);
    virtual void setVisible(bool visible);
    // Whether the screen point lies in the bounds shape (a circle tests the
    // circle), or without one in localBounds, edges included.
    virtual bool contains(const math::Vector2D& screenPoint) const;
    // The bounds shape's rectangle; (0, 0, 0, 0) without one.
    virtual math::Rectangle localBounds() const;
    // localBounds on the screen, grown by the screen bounds of the visible children.
    virtual math::Rectangle screenBounds() const;
    // Tells the ancestors that this subtree changed size; answers the root (a
    // scrolled window answers itself).
    virtual Widget* layoutChanged();
    // Passed up to the parent (a scrolled window acts on them).
    virtual void ensureVisible(const math::Rectangle& screenRectangle, bool horizontally, bool vertically);
    virtual void scrollBy(const math::Vector2D& offset);
    virtual void notifyParent(bool flag);
    // The event slots: true when consumed. keyDown and keyUp run onKeyPress and
    // onKeyRelease; the others consume nothing here.
    virtual bool mouseDown(const framework::Event& event);
    virtual bool mouseUp(const framework::Event& event);
    virtual bool mouseMove(const framework::Event& event);
    virtual bool characterTyped(const framework::Event& event);
    virtual bool keyDown(const framework::Event& event);
    virtual bool keyUp(const framework::Event& event);
    // The children's.
    virtual void cancelHover(const framework::Event& event);
    // Places the children one below the other from `top` (each child's bounds'
    // top edge on the line), `gap` pixels apart; x stays.
    virtual void stackChildrenDown(float top, float gap);
    // The same upward from `bottom`.
    virtual void stackChildrenUp(float bottom, float gap);
    // The binary state (see above). serialize: false when a write failed.
    virtual bool serialize(std::FILE* file) const;
    virtual bool deserialize(file::BufferBinary& buffer);
    virtual void read(const bang::Dictionary& dictionary);
    virtual void write(bang::Dictionary& dictionary) const;
    // Whether a whole subtree may be skipped when off screen; a widget that
    // draws beyond its bounds answers false.
    virtual bool isCullable() const;
    virtual void renderSelf(video::Canvas& canvas);
    virtual void renderAfterChildren(video::Canvas& canvas);
    // Drawn in the page's overlay pass (tooltips).
    virtual void renderOverlay(video::Canvas& canvas);
    // Called before a child leaves this widget (deleted or adopted elsewhere).
    virtual void childRemoved(Widget* child);
    // A hook for built-in children, called by read.
    virtual void createDefaultChildren();

    // Outside a page, or while not accepting events: not consumed. Otherwise
    // the slot of the event's kind, then, when that does not consume it, the
    // children from the last to the first. A held button (kind 3) reaches no slot.
    bool handleEvent(const framework::Event& event) override;

    void databaseNotice1(std::int32_t a, std::int32_t b) override;
    void databaseNotice2(std::int32_t a) override;
    void databaseNotice5(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) override;
    void databaseNotice6(std::int32_t a, std::int32_t b) override;

    // ---- the tree -----------------------------------------------------------------------
    // Appends the widget to the children, first taking it from its previous
    // parent. Null, this widget and its ancestors are refused (one log line).
    void addChild(Widget* child);
    // Deletes the child (childRemoved first); one log line when it is none.
    void removeChild(Widget* child);
    // Deletes every child, the last first.
    void clearChildren();
    // Takes the child out without deleting it (childRemoved first); null when
    // it is none. The caller owns it.
    Widget* detachChild(Widget* child);
    Widget* parent() const { return m_parent; }
    unsigned childCount() const { return m_children.size(); }
    Widget* child(unsigned index) const { return m_children.get(index); }
    const container::Vector<Widget*>& children() const { return m_children; }

    // ---- fields ----------------------------------------------------------------------------
    Symbol name() const { return m_name; }
    void setName(Symbol name) { m_name = name; }
    const math::Vector2D& position() const { return m_position; }
    bool isVisible() const { return m_visible; }
    bool isFocusable() const { return m_keyboardFocusable; }
    void setFocusable(bool focusable) { m_keyboardFocusable = focusable; }
    // Takes ownership; deletes the previous shape.
    void setBounds(math::Bounds2D* bounds);
    const math::Bounds2D* bounds() const { return m_bounds; }
    const bang::Array& onKeyPress() const { return m_onKeyPress; }
    const bang::Array& onKeyRelease() const { return m_onKeyRelease; }

    // ---- state animation and script channels ---------------------------------------------
    // The animation or channel for the page's current state; null when there is
    // none or the widget is outside a page.
    animation::AnimationDefinition* stateAnimation() const;
    animation::AnimationDefinition* stateAnimationAt(int state) const;
    // Takes ownership; deletes the previous one. Out-of-range states are ignored.
    void setStateAnimation(int state, animation::AnimationDefinition* definition);
    bang::ScriptFrameList* stateScriptChannel() const;
    bang::ScriptFrameList* stateScriptChannelAt(int state) const;
    void setStateScriptChannel(int state, bang::ScriptFrameList* channel);
    const animation::AnimationState& animationState() const { return m_animationState; }

    // ---- questions -----------------------------------------------------------------------
    // Visible, in a page, and the page entering or active.
    bool acceptsEvents() const;
    // This widget and every ancestor are visible.
    bool isShown() const;
    // Visible, in a page that is not inactive, and not culled.
    bool isRenderable() const;
    // Every widget of the subtree is cullable and the screen bounds miss the window.
    bool isCulled() const;

    // ---- drawing -----------------------------------------------------------------------------
    // Translates by the position, then applies the animation state when the
    // widget has a state animation; popTransform undoes both.
    void pushTransform(video::Canvas& canvas) const;
    void popTransform(video::Canvas& canvas) const;
    // When renderable: pushTransform, renderOverlay, the same on every child, popTransform.
    void renderOverlayPass(video::Canvas& canvas);
    // The animation state as update sets it, for this widget and every widget
    // below, without advancing anything.
    void refreshAnimation();
    // Seconds of hover before a tooltip shows.
    static constexpr float TOOLTIP_DELAY = 0.5f;
    // A tooltip box with the text 30 pixels below the widget's origin, kept 10
    // pixels inside the window.
    void drawTooltip(video::Canvas& canvas, const String& text);
    // The local position for the text (placed at its position, in this
    // widget's coordinates) that keeps its box mx, my pixels inside the window.
    // The text stays where it is.
    math::Vector2D keepTextOnScreen(text::FormattedText& text, float mx, float my) const;

    // ---- events and scripts -------------------------------------------------------------------
    // Offers the event to the children from the last to the first; true at the
    // first that consumes it.
    bool offerToChildren(const framework::Event& event);
    // New processes in the framework's script manager with the widget's context
    // dictionary: on the global procedure of that name, on an unnamed
    // procedure, or named and on a procedure. Null (one log line) when there is
    // no such manager or procedure. The caller runs them.
    bang::Interpreter* spawnScript(Symbol procedureName) const;
    bang::Interpreter* spawnScript(const bang::Array& procedure) const;
    bang::Interpreter* spawnScript(Symbol processName, const bang::Array& procedure) const;
    // spawnScript(processName, procedure) run to completion; nothing for an
    // empty procedure.
    void runScript(Symbol processName, const bang::Array& procedure) const;

protected:
    // The event's own slot by kind; false for kinds without one.
    bool handleOwnSlot(const framework::Event& event);
    // The page's time in its state and the state; 0 and inactive outside a page.
    int pageState() const;
    float pageTime() const;
    // Runs a key script with the key code and the modifier mask pushed; true
    // unless it leaves the symbol false.
    bool runKeyScript(const bang::Array& procedure, const framework::Event& event) const;

private:
    // The dictionary every script of the widget starts with.
    bang::Dictionary* newContext() const;
    // The page drops its references into the subtree of `child`, which leaves this widget.
    void releaseFromPage(Widget* child);
    void readChildren(const bang::Array& ids);

    Symbol m_name;
    Widget* m_parent = nullptr;
    container::Vector<Widget*> m_children;
    math::Vector2D m_position{0.0f, 0.0f};
    bool m_visible = true;
    bool m_keyboardFocusable = false;
    animation::AnimationState m_animationState;
    animation::AnimationDefinition* m_stateAnimations[PAGE_STATE_COUNT] = {};
    bang::ScriptFrameList* m_stateScriptChannels[PAGE_STATE_COUNT] = {};
    math::Bounds2D* m_bounds = nullptr;
    bang::Array m_onKeyPress;
    bang::Array m_onKeyRelease;
};

// The names of the page states: "enter", "active", "exit", "inactive"; the
// empty symbol for other numbers. pageStateFromName gives -1 for other names.
Symbol pageStateName(int state);
int pageStateFromName(Symbol name);

}  // namespace GUI
