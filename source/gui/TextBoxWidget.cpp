/*
 * Connects one text::TextBox to the widget tree. The widget registers as the box's listener,
 * forwards update, mouse, key and character events to it, and turns the box's change and entry
 * callbacks into runs of its own scripts. Keys and characters reach the box only while the page's
 * keyboard focus points at this widget.
 */
#include "gui/TextBoxWidget.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/InputEvent.h"
#include "gui/Page.h"
#include "math/Bounds2D.h"

namespace GUI {

namespace {

constexpr const char16_t* TEXT_BOX_READER = u"GUI::TextBoxWidget::read";

}  // namespace

TextBoxWidget::TextBoxWidget() {
    setFocusable(true);
    // Registering as listener is what makes the box call textChanged and textEntered.
    m_textBox.addListener(this);
}

TextBoxWidget::~TextBoxWidget() = default;

void TextBoxWidget::update(float seconds) {
    Widget::update(seconds);
    m_textBox.update(seconds);
}

Symbol TextBoxWidget::typeName() const {
    static const Symbol NAME(u"textBox");
    return NAME;
}

math::Rectangle TextBoxWidget::localBounds() const {
    // A bounds shape takes precedence over the box's own rectangle.
    if (bounds()) return Widget::localBounds();
    return m_textBox.boxRect();
}

bool TextBoxWidget::hasFocus() const {
    const Page* owner = page();
    // A widget outside any page never has the focus.
    return owner && owner->keyboardFocus() == this;
}

bool TextBoxWidget::mouseDown(const framework::Event& event) {
    Page* owner = page();
    // A press outside gives up the focus without being consumed, so the widget that was hit still
    // receives it.
    if (!contains(event.position())) {
        if (owner) owner->releaseKeyboardFocus(this);
        return false;
    }
    // When the box does not place a cursor, the click is neither consumed nor given the focus.
    if (!m_textBox.placeCursor(fromScreen(event.position()))) return false;
    if (owner) owner->setKeyboardFocus(this);
    return true;
}

bool TextBoxWidget::keyDown(const framework::Event& event) {
    if (!hasFocus()) return false;
    return m_textBox.handleKey(event.key(), event.modifiers());
}

bool TextBoxWidget::characterTyped(const framework::Event& event) {
    if (!hasFocus()) return false;
    return m_textBox.insertCharacter(static_cast<unsigned>(event.key()));
}

void TextBoxWidget::textChanged(text::TextBox*) {
    static const Symbol PROCESS(u"onChange");
    runScript(PROCESS, m_onChange);
}

void TextBoxWidget::textEntered(text::TextBox*) {
    static const Symbol PROCESS(u"onEnter");
    runScript(PROCESS, m_onEnter);
}

void TextBoxWidget::read(const bang::Dictionary& dictionary) {
    static const Symbol TEXT_BOX(u"textBox");
    static const Symbol ON_CHANGE(u"onChange");
    static const Symbol ON_ENTER(u"onEnter");
    static const Symbol CHANGED(u"changed");
    static const Symbol ENTERED(u"entered");
    Widget::read(dictionary);
    bang::Dictionary box;
    // The box reads its settings only when a "textBox" dictionary is present.
    if (bang::lookup(dictionary, TEXT_BOX, bang::TYPE_DICT, box, TEXT_BOX_READER)) m_textBox.read(box);
    bang::lookup(dictionary, ON_CHANGE, bang::TYPE_ARRAY, m_onChange, TEXT_BOX_READER);
    bang::lookup(dictionary, ON_ENTER, bang::TYPE_ARRAY, m_onEnter, TEXT_BOX_READER);
    bool flag = false;
    // The flags are read after the procedures, so the reported change or entry runs the newly read
    // script.
    if (bang::lookup(dictionary, CHANGED, bang::TYPE_SYMBOL, flag, TEXT_BOX_READER) && flag) m_textBox.notifyChanged();
    if (bang::lookup(dictionary, ENTERED, bang::TYPE_SYMBOL, flag, TEXT_BOX_READER) && flag) m_textBox.notifyEntered();
}

void TextBoxWidget::write(bang::Dictionary& dictionary) const {
    static const Symbol TEXT(u"text");
    static const Symbol LINES(u"lines");
    Widget::write(dictionary);
    dictionary.insert(TEXT, bang::Token(m_textBox.text()));
    bang::Array lines;
    // One string per laid-out line, in order.
    for (unsigned i = 0; i < m_textBox.lineCount(); ++i) lines.append(bang::Token(m_textBox.line(i)));
    dictionary.insert(LINES, bang::Token(lines));
}

void TextBoxWidget::renderSelf(video::Canvas& canvas) {
    m_textBox.render(canvas);
    // The cursor is drawn after the text and only while the widget holds the focus.
    if (hasFocus()) m_textBox.renderCursor(canvas);
}

}  // namespace GUI
