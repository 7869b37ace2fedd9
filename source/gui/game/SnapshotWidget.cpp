/*
 * Animates a framed snapshot through four states. read may switch the state through "command".
 * update moves ENTERING to SHOWN after enterDuration, and FLIPPING to BACK after one second.
 * renderSelf picks the transform from the state and m_time, then draws either the frame and
 * picture or the frame alone. Every state change restarts m_time.
 */
#include "gui/game/SnapshotWidget.h"

#include <algorithm>
#include <cmath>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "math/Vector3D.h"
#include "texture/TextureManager.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

constexpr const char16_t* SNAPSHOT_WIDGET_READER = u"GUI::SnapshotWidget::read";
constexpr float SNAPSHOT_FLIP_SECONDS = 1.0f;
constexpr float SNAPSHOT_PI = 3.14159265358979f;

// Rotates about (0, 0, -1), the opposite of a turn about +z by the same angle.
void turnSnapshot(video::Canvas& canvas, float angle) { canvas.rotateAxis(angle, math::Vector3D(0.0f, 0.0f, -1.0f)); }

}  // namespace

void SnapshotWidget::setState(std::int32_t state) {
    m_state = state;
    m_time = 0.0f;
}

void SnapshotWidget::update(float seconds) {
    Widget::update(seconds);
    m_time += seconds;
    // m_time keeps growing in SHOWN and BACK; only ENTERING and FLIPPING end on time.
    if (m_state == ENTERING && m_time > m_enterDuration)
        setState(SHOWN);
    else if (m_state == FLIPPING && m_time > SNAPSHOT_FLIP_SECONDS)
        setState(BACK);
}

void SnapshotWidget::read(const bang::Dictionary& dictionary) {
    static const Symbol ENTER_DURATION(u"enterDuration");
    static const Symbol FADE_IN(u"fadeIn");
    static const Symbol BORDER_WIDTH(u"borderWidth");
    static const Symbol BORDER_COLOR(u"borderColor");
    static const Symbol SCALE(u"scale");
    static const Symbol INITIAL_SCALE(u"initialScale");
    static const Symbol ANGLE(u"angle");
    static const Symbol INITIAL_POSITION(u"initialPosition");
    static const Symbol COMMAND(u"command");
    Widget::read(dictionary);
    bang::lookup(dictionary, ENTER_DURATION, bang::TYPE_NUM, m_enterDuration, SNAPSHOT_WIDGET_READER);
    Symbol fadeIn;
    if (bang::lookup(dictionary, FADE_IN, bang::TYPE_SYMBOL, fadeIn, SNAPSHOT_WIDGET_READER))
        m_fadeIn = fadeIn != Symbol(u"false");
    bang::lookup(dictionary, BORDER_WIDTH, bang::TYPE_NUM, m_borderWidth, SNAPSHOT_WIDGET_READER);
    bang::lookup(dictionary, BORDER_COLOR, bang::TYPE_ARRAY, m_borderColor, SNAPSHOT_WIDGET_READER);
    bang::lookup(dictionary, SCALE, bang::TYPE_NUM, m_scale, SNAPSHOT_WIDGET_READER);
    bang::lookup(dictionary, INITIAL_SCALE, bang::TYPE_NUM, m_initialScale, SNAPSHOT_WIDGET_READER);
    bang::lookup(dictionary, ANGLE, bang::TYPE_NUM, m_angle, SNAPSHOT_WIDGET_READER);
    bang::lookup(dictionary, INITIAL_POSITION, bang::TYPE_ARRAY, m_initialPosition, SNAPSHOT_WIDGET_READER);
    Symbol command;
    // Without a command the state and its time are left alone, so re-reading the styling keys does
    // not restart an animation.
    if (!bang::lookup(dictionary, COMMAND, bang::TYPE_SYMBOL, command, SNAPSHOT_WIDGET_READER)) return;
    if (command == Symbol(u"reset"))
        setState(ENTERING);
    else if (command == Symbol(u"flip"))
        setState(FLIPPING);
    else if (command == Symbol(u"back"))
        setState(BACK);
}

void SnapshotWidget::drawBack(video::Canvas& canvas) const {
    const float b = m_borderWidth;
    // Centred on the origin and b larger on each side. With b 8, the fill starts at (-264, -200)
    // and is 528 by 400.
    canvas.fillRectangle(-SNAPSHOT_WIDTH / 2.0f - b, -SNAPSHOT_HEIGHT / 2.0f - b, SNAPSHOT_WIDTH + 2.0f * b,
                         SNAPSHOT_HEIGHT + 2.0f * b, m_borderColor);
}

void SnapshotWidget::drawFront(video::Canvas& canvas, float opacity) const {
    drawBack(canvas);
    KorveldDatabase* assets = db();
    // Without a database, only the frame is drawn.
    if (!assets) return;
    // A missing texture is reported by the texture manager, which lends its placeholder.
    Billboard2D picture(assets->textureManager()->texture(Symbol(u"snapshot")));
    picture.setSubRect(0, static_cast<int>(SNAPSHOT_WIDTH), 0, static_cast<int>(SNAPSHOT_HEIGHT));
    picture.setSize(math::Vector2D(SNAPSHOT_WIDTH, SNAPSHOT_HEIGHT));
    picture.setInitialColor(Color(1.0f, 1.0f, 1.0f, opacity));
    picture.setCentered(true);
    picture.setPosition(0.0f, 0.0f);
    canvas.drawBillboard2D(picture);
}

void SnapshotWidget::renderSelf(video::Canvas& canvas) {
    canvas.pushMatrix();
    switch (m_state) {
    case ENTERING: {
        // A zero enterDuration skips the division and gives t 1 at once.
        const float t = m_time < m_enterDuration ? m_time / m_enterDuration : 1.0f;
        // A cosine ease from 0 to 1: t 0, 0.5 and 1 give e 0, 0.5 and 1, with slow starts and
        // ends.
        const float e = (1.0f - std::cos(SNAPSHOT_PI * t)) / 2.0f;
        math::Vector2D away = m_initialPosition - position();
        // At e 0 the whole difference is applied, placing the picture at m_initialPosition.
        // Position (100, 0), initial (400, 300) and t 0.5 give a shift of (150, 150).
        away *= 1.0f - e;
        canvas.translateVector2D(away);
        turnSnapshot(canvas, e * m_angle);
        const float scale = m_initialScale + (m_scale - m_initialScale) * e;
        canvas.scale(scale, scale, 1.0f);
        // Opacity follows t linearly, while the shift, turn and scale follow e.
        drawFront(canvas, m_fadeIn ? t : 1.0f);
        break;
    }
    case SHOWN:
        turnSnapshot(canvas, m_angle);
        canvas.scale(m_scale, m_scale, 1.0f);
        drawFront(canvas, 1.0f);
        break;
    case FLIPPING: {
        const float u = std::min(m_time, SNAPSHOT_FLIP_SECONDS);
        turnSnapshot(canvas, m_angle);
        // The x scale runs from 1 at u 0, through 0 at u 0.5 where the picture is edge-on, to -1
        // at u 1, mirrored. The front shows for the first half and the back for the rest.
        canvas.scale(std::cos(SNAPSHOT_PI * u) * m_scale, m_scale, 1.0f);
        if (u < 0.5f)
            drawFront(canvas, 1.0f);
        else
            drawBack(canvas);
        break;
    }
    // Covers BACK and any other state value.
    default:
        turnSnapshot(canvas, m_angle);
        canvas.scale(m_scale, m_scale, 1.0f);
        drawBack(canvas);
        break;
    }
    canvas.popMatrix();
}

}  // namespace GUI
