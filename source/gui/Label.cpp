/*
 * Implements Label around one text::FormattedText. read applies the style keys, replaces the text
 * when given, and passes an "action" dictionary to readAction, which drives the style's text
 * animation. update advances the text only while visible. preload readies the font, and bounds,
 * serialization and drawing all defer to the formatted text.
 */
#include "gui/Label.h"

#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "math/Bounds2D.h"
#include "misc/Log.h"
#include "text/Font.h"
#include "video/TextAnimation.h"

namespace GUI {

namespace {

constexpr const char16_t* LABEL_READER = u"GUI::Label::read";

// Null without a default database; passed to the style reader and text deserializer as it is.
KorveldDatabase* labelDatabase() {
    Database* database = Database::defaultDatabase();
    return database ? database->asKorveldDatabase() : nullptr;
}

}  // namespace

// The formatted text starts with no font.
Label::Label() : m_text(static_cast<Font*>(nullptr)) {}

void Label::update(float seconds) {
    Widget::update(seconds);
    if (isVisible()) m_text.update(seconds);
}

void Label::preload() {
    Widget::preload();
    if (const Font* font = m_text.style().font()) font->preload();
    // The pass-down a level's begin sends through its backdrop page also starts
    // each label's glyph animation over; a stopped one stays stopped.
    if (text::TextAnimation* animation = m_text.style().animation()) animation->animationTime = 0.0f;
}

math::Rectangle Label::localBounds() const {
    if (bounds()) return Widget::localBounds();
    return m_text.bounds();
}

// The text is written only after the widget's part succeeds.
bool Label::serialize(std::FILE* file) const { return Widget::serialize(file) && m_text.serialize(file); }

bool Label::deserialize(file::BufferBinary& buffer) {
    return Widget::deserialize(buffer) && m_text.deserialize(labelDatabase(), buffer);
}

void Label::read(const bang::Dictionary& dictionary) {
    static const Symbol TEXT(u"text");
    static const Symbol ACTION(u"action");
    Widget::read(dictionary);
    // The style keys sit in the same dictionary as the widget's keys.
    m_text.style().read(labelDatabase(), dictionary);
    String text;
    if (bang::lookup(dictionary, TEXT, bang::TYPE_STRING, text, LABEL_READER)) m_text.setText(text);
    bang::Dictionary action;
    // The action runs after style and text are read, so it acts on the animation the style has
    // just set.
    if (bang::lookup(dictionary, ACTION, bang::TYPE_DICT, action, LABEL_READER)) readAction(action);
}

void Label::readAction(const bang::Dictionary& action) {
    static const Symbol METHOD(u"method");
    static const Symbol ANIMATION_TIME(u"animationTime");
    static const Symbol SET_TIME(u"setLayoutAnimationTime");
    static const Symbol STOP(u"stopLayoutAnimation");
    static const Symbol START(u"startLayoutAnimation");
    static const Symbol RESTART(u"restartLayoutAnimation");
    Symbol method;
    if (!bang::lookup(action, METHOD, bang::TYPE_SYMBOL, method, LABEL_READER)) {
        logReportf(u"GUI::Label::read: label '%s' got an action without a method", name().text());
        return;
    }
    text::TextAnimation* animation = m_text.style().animation();
    if (!animation) return;   // nothing to drive
    // A method other than these four names is ignored without a log line.
    if (method == SET_TIME) {
        bang::lookup(action, ANIMATION_TIME, bang::TYPE_NUM, animation->animationTime, LABEL_READER);
    } else if (method == STOP) {
        animation->animate = false;
    } else if (method == START) {
        animation->animate = true;
    } else if (method == RESTART) {
        // Restart is start plus a rewind to time 0.
        animation->animate = true;
        animation->animationTime = 0.0f;
    }
}

void Label::write(bang::Dictionary& dictionary) const {
    static const Symbol TEXT(u"text");
    Widget::write(dictionary);
    // Only the text is written back; the style keys are not.
    dictionary.insert(TEXT, bang::Token(m_text.text()));
}

void Label::renderSelf(video::Canvas& canvas) { m_text.render(canvas); }

}  // namespace GUI
