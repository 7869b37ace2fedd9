/*
 * Each HUD widget reads the current level again on every update instead of keeping a pointer to
 * it, so it keeps working when a level is replaced or removed. The value builtins push a Token
 * read from the level at the moment of the call. The two widget builtins pass their maker
 * functions to runWidgetMaker. registerHudBuiltins walks one table of names and functions, so
 * binding and removal always use the same five names.
 */
#include "Pirates/source/PiratesHud.h"

#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Interpreter.h"
#include "bang/Lookup.h"
#include "bang/KorveldDatabase.h"
#include "bindings/WidgetMakerBuiltins.h"
#include "math/Interpolation.h"
#include "platform/Format.h"
#include "text/FontFactory.h"
#include "text/FormattedText.h"

namespace GUI {

namespace {

const pirates::Level* hudLevel() { return pirates::currentLevel(); }

}  // namespace

// m_countTime grows every frame and goes back to zero when the fed count changes. numberScale
// measures the pop from that moment.
void DolphinCount::update(float seconds) {
    m_countTime += seconds;
    const pirates::Level* level = hudLevel();
    const std::int32_t fed = level ? level->dolphinsFed() : 0;
    // A change in either direction restarts the pop, including the drop to 0 when a new level
    // replaces the old one.
    if (fed != m_count) m_countTime = 0.0f;
    m_count = fed;
}

// Example: 0.25 s after a change, t = 0.25 / 0.5 = 0.5, so the scale is 1 + easeOutSine(0.5). From
// 0.5 s on, t stays at 1.
float DolphinCount::numberScale() const {
    // At zero dolphins there is no pop, so the initial "0" is drawn at plain size.
    if (m_count == 0) return 1.0f;
    const float t = m_countTime < POP_TIME ? m_countTime / POP_TIME : 1.0f;
    return 1.0f + math::easeOutSine(1.0f - t);
}

void DolphinCount::renderSelf(video::Canvas& canvas) {
    static const Symbol fontBig(u"fontBig");
    KorveldDatabase* database = db();
    // When there is no database or "fontBig" is not found, the widget draws nothing and reports
    // nothing.
    Font* font = database ? database->fontFactory()->fontForReader(fontBig, u"GUI::DolphinCount::renderSelf") : nullptr;
    if (!font) return;
    text::FormattedText number(font);
    number.setText(String(platform::format(u"%d", static_cast<int>(m_count)).c_str()));
    const float s = numberScale();
    number.style().setScale(math::Vector2D(s, s));
    number.render(canvas);
}

void PiratesClock::update(float) {
    const pirates::Level* level = hudLevel();
    const float limit = level ? level->levelDefinition().timeLimit() : 0.0f;
    // The limit > 0 test prevents a division by zero. It also covers the null level, because limit
    // is 0 only then or on untimed levels. Example: 30 s into a 120 s limit sets the fraction to
    // 0.25.
    m_clock.setFraction(limit > 0.0f ? level->battleTime() / limit : 0.0f);
}

void PiratesClock::read(const bang::Dictionary& dictionary) {
    static const Symbol scaleKey(u"scale");
    Widget::read(dictionary);
    math::Vector2D scale = m_clock.scale();
    // The clock's current scale is the default. It is replaced only when "scale" is present and is
    // an array.
    if (bang::lookup(dictionary, scaleKey, bang::TYPE_ARRAY, scale, u"GUI::PiratesClock::read")) m_clock.setScale(scale);
}

void PiratesClock::renderSelf(video::Canvas& canvas) { m_clock.render(canvas); }

}  // namespace GUI

namespace bang {

namespace {

const pirates::Level* builtinLevel() { return pirates::currentLevel(); }

GUI::Widget* makePiratesClock() { return new GUI::PiratesClock(); }
GUI::Widget* makeDolphinCount() { return new GUI::DolphinCount(); }

}  // namespace

void builtin_winCondition(Interpreter& interpreter, std::int32_t&) {
    const pirates::Level* level = builtinLevel();
    interpreter.push(Token(level ? level->levelDefinition().winConditionSymbol() : Symbol::empty()));
}

void builtin_dolphinGoal(Interpreter& interpreter, std::int32_t&) {
    const pirates::Level* level = builtinLevel();
    // Numbers reach scripts as float Tokens, so integer counts are converted first.
    interpreter.push(Token(level ? static_cast<float>(level->levelDefinition().dolphinGoal()) : 0.0f));
}

void builtin_dolphinsFed(Interpreter& interpreter, std::int32_t&) {
    const pirates::Level* level = builtinLevel();
    interpreter.push(Token(level ? static_cast<float>(level->dolphinsFed()) : 0.0f));
}

void builtin_piratesClock(Interpreter& interpreter, std::int32_t& failed) {
    // runWidgetMaker reports failure through the failed flag given by the interpreter.
    bindings::runWidgetMaker(interpreter, failed, "bang::builtin_piratesClock", makePiratesClock);
}

void builtin_dolphinCount(Interpreter& interpreter, std::int32_t& failed) {
    bindings::runWidgetMaker(interpreter, failed, "bang::builtin_dolphinCount", makeDolphinCount);
}

}  // namespace bang

namespace pirates {

void registerHudBuiltins(bang::Dictionary& builtins, bool remove) {
    struct Bound {
        const char16_t* name;
        bang::BuiltinFunction function;
    };
    for (const Bound& bound : {Bound{u"winCondition", bang::builtin_winCondition},
                               Bound{u"dolphinGoal", bang::builtin_dolphinGoal},
                               Bound{u"dolphinsFed", bang::builtin_dolphinsFed},
                               Bound{u"piratesClock", bang::builtin_piratesClock},
                               Bound{u"dolphinCount", bang::builtin_dolphinCount}}) {
        // The same loop serves both directions, so adding an entry to the table both binds and
        // removes it.
        if (remove)
            bang::undefineBuiltin(builtins, bound.name);
        else
            bang::defineBuiltin(builtins, bound.name, bound.function);
    }
}

}  // namespace pirates
