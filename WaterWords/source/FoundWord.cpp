/*
 * Animates one entry of the found-words list. Each FoundLetter runs on its own clock: it waits at
 * its source point, moves into the entry and settles in the small font. FoundWord places each
 * letter as it is added by summing the advances of the letters before it, so letters must be added
 * in word order. It also draws a fading arrow while flashing.
 */
#include "WaterWords/source/FoundWord.h"

#include <algorithm>
#include <cmath>

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "math/Color.h"
#include "text/FormattedText.h"
#include "video/Canvas.h"

namespace waterWords {

namespace {

constexpr float FOUND_PI = 3.14159265358979f;

// A cosine ease from 0 to 1: t = 0.5 gives 0.5, and the slope is zero at both ends.
float easeInOut(float t) { return (1.0f - std::cos(t * FOUND_PI)) * 0.5f; }

// A one-letter text in the font at the point, scaled and tinted.
void drawFoundLetter(video::Canvas& canvas, char16_t letter, const math::Vector2D& at, Symbol font, float scale,
                     const Color* color) {
    text::FormattedText shown(db(), font);
    shown.setText(String(&letter, 1));
    shown.setPosition(at);
    if (scale != 1.0f) shown.style().setScale(math::Vector2D(scale, scale));
    if (color) shown.setColor(*color);
    shown.render(canvas);
}

}  // namespace

// ---- the letter -----------------------------------------------------------------------------------

FoundLetter::FoundLetter(char16_t letter, const math::Vector2D& from, const math::Vector2D& to)
    : m_letter(letter), m_from(from), m_to(to) {
    setPosition(from);
}

void FoundLetter::update(float step) {
    m_time += step;
    // There are three phases by time: at the source until 1 s, moving from 1 s to 2 s (halfway at
    // 1.5 s), then at the target.
    if (m_time < 1.0f)
        setPosition(m_from);
    else if (m_time < 2.0f)
        setPosition(m_from + math::scaled(m_to - m_from, easeInOut(m_time - 1.0f)));
    else
        setPosition(m_to);
}

void FoundLetter::render(video::Canvas& canvas) {
    static const Symbol FONT_BIG(u"fontBig");
    static const Symbol FONT_SMALL(u"fontSmall");
    const math::Vector2D at = position();
    if (m_time < 1.0f) {
        // Growth from 0.5 to 1.5 takes the first half second, then holds at 1.5 until the move
        // starts.
        const float u = std::min(1.0f, m_time / 0.5f);
        drawFoundLetter(canvas, m_letter, at, FONT_BIG, 0.5f + (1.5f - 0.5f) * easeInOut(u), nullptr);
    } else if (m_time < 2.0f) {
        const float u = m_time - 1.0f;
        // During the move, the big letter fades by cos(u·π/2) and shrinks from 1.5 to 0.5. The
        // small letter fades in and shrinks from 3 to 1, so at 2 s only the small letter at scale
        // 1 remains.
        const Color fading(1.0f, 1.0f, 1.0f, std::cos(u * FOUND_PI / 2.0f));
        drawFoundLetter(canvas, m_letter, at, FONT_BIG, 1.5f + (0.5f - 1.5f) * u, &fading);
        const Color appearing(1.0f, 1.0f, 1.0f, u);
        drawFoundLetter(canvas, m_letter, at, FONT_SMALL, 3.0f + (1.0f - 3.0f) * u, &appearing);
    } else {
        drawFoundLetter(canvas, m_letter, at, FONT_SMALL, 1.0f, nullptr);
    }
}

// ---- the word ---------------------------------------------------------------------------------------

FoundWord::FoundWord(const String& text, bool bonus) : m_text(text), m_bonus(bonus) {}

void FoundWord::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

// Unlike setState, flash restarts the clock even when the word is already flashing.
void FoundWord::flash() {
    m_state = FLASHING;
    m_stateTime = 0.0f;
}

void FoundWord::addLetter(char16_t letter, const math::Vector2D& from) {
    static const Symbol FONT_SMALL(u"fontSmall");
    text::FormattedText laidOut(db(), FONT_SMALL);
    laidOut.style().setAlignment(math::Vector2D(0.0f, 0.5f));
    laidOut.setText(m_text);
    // The advances are read from the style after the whole word is fitted to WIDTH, so each
    // letter's place matches that fitted layout.
    laidOut.fitWidth(WIDTH, true);
    const text::TextStyle& style = laidOut.style();
    float x = position().x;
    for (const std::unique_ptr<FoundLetter>& earlier : m_letters) x += style.characterAdvance(earlier->letter());
    // The target is the middle of the new letter: with earlier advances 10 and 12 and its own 8, x
    // = position().x + 22 + 4.
    x += style.characterAdvance(letter) * 0.5f;
    m_letters.push_back(std::make_unique<FoundLetter>(letter, from, math::Vector2D(x, position().y)));
}

void FoundWord::update(float step) {
    m_stateTime += step;
    if (m_state == FLASHING && m_stateTime > FLASH_TIME) setState(SHOWN);
    for (const std::unique_ptr<FoundLetter>& letter : m_letters) letter->update(step);
}

void FoundWord::render(video::Canvas& canvas) {
    static const Symbol MAP_ARROW(u"mapArrow");
    if (m_state == FLASHING) {
        // The arrow is drawn only when a database is available; its alpha falls from 1 to 0 over
        // FLASH_TIME, so it is 0.5 at 1 s.
        if (KorveldDatabase* database = db()) {
            animation::Skeleton* arrow = database->skeletonManager()->skeleton(MAP_ARROW);
            canvas.pushMatrix();
            canvas.translateXY(position().x - 20.0f, position().y);
            canvas.rotate(-90.0f, 0.0f, 0.0f, -1.0f);
            canvas.scaleXY(0.4f, 0.4f);
            canvas.pushColor();
            canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, 1.0f - std::min(1.0f, m_stateTime / FLASH_TIME)));
            arrow->pose(m_stateTime);
            arrow->render(canvas);
            canvas.popColor();
            canvas.popMatrix();
        }
    }
    for (const std::unique_ptr<FoundLetter>& letter : m_letters) letter->render(canvas);
}

}  // namespace waterWords
