/*
 * Implements the two money holders. Cash is a station that draws up to ten outlined sand dollars
 * and, when the avatar uses it, scores its amount once and starts a script. The tip jar owns
 * heap-allocated coins and moves each along a simple arc every update. It deletes each one that
 * falls below the arrival height, after running a script at the jar. The rest are drawn between
 * the jar's back and front pictures, or a bobbing pig's.
 */
#include "IceCreamParlour/source/Cash.h"

#include <cmath>

#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/ParlourView.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace iceCreamParlour {

// ---- cash ----------------------------------------------------------------------------------------------------

Cash::Cash(std::uint32_t amount) : m_amount(amount) {
    // The box spans 2 by 2 around the position, and the stand offset is 2 down.
    setBounds(math::Rectangle(-1.0f, -1.0f, 2.0f, 2.0f));
    setStandOffset(math::Vector2D(0.0f, -2.0f));
}

unsigned Cash::pictureCount() const {
    const std::uint32_t tens = m_amount / 10;
    // Tens clamped to 1 through 10: 5 gives 1, 37 gives 3, 250 gives 10, which keeps the index
    // within the ten-entry offset tables.
    return tens < 1 ? 1u : tens > 10 ? 10u : static_cast<unsigned>(tens);
}

void Cash::render(video::Canvas& canvas) {
    static const float OFFSET_X[10] = {0, 6, -4, -2, 8, 0, -10, -6, 10, 0};
    static const float OFFSET_Y[10] = {0, 2, 4, 8, -6, -8, 8, 0, -2, 6};
    const math::Vector2D at = screenPosition();
    Billboard2D sandDollar(db(), Symbol(u"sandDollar"));
    canvas.pushMatrix();
    canvas.translateXY(at.x, at.y - 14.0f);
    const math::Vector2D own = sandDollar.position();
    for (unsigned i = 0; i < pictureCount(); ++i) {
        // Each picture is placed from the billboard's own position, so the offsets do not
        // accumulate.
        sandDollar.setPosition(own + math::Vector2D(OFFSET_X[i], OFFSET_Y[i]));
        renderOutlined(canvas, sandDollar);
    }
    canvas.popMatrix();
}

bool Cash::interact(Avatar&) {
    collect();
    return true;
}

void Cash::collect() {
    static const Symbol EARNED_CASH(u"earnedCash");
    if (m_collected) return;
    // Marked before the engine check: without an engine the cash counts as collected and scores
    // nothing.
    m_collected = true;
    IceCreamParlour* engine = currentEngine();
    if (!engine) return;
    engine->addScore(m_amount);
    const math::Vector2D at = screenPosition();
    if (bang::Interpreter* process = engine->scriptManager().spawnByName(EARNED_CASH)) {
        process->push(bang::Token(at.x));
        process->push(bang::Token(at.y));
        process->push(bang::Token(static_cast<float>(m_amount)));
    }
}

// ---- the tip jar ---------------------------------------------------------------------------------------------

namespace {

// A coin has arrived below this height of the jar.
constexpr float COIN_ARRIVAL_Y = -0.8f;

}  // namespace

TipJar::Coin::Coin() { setPosition(math::Vector2D(-2.0f, 3.0f)); }

void TipJar::Coin::update(float step) {
    m_time += step;
    // Velocity starts at 0.33 and loses 0.75 per unit of step, so the coin rises until the steps
    // add up to 0.44 and then falls, while x moves 0.065 every update regardless of step.
    m_velocity -= 0.75f * step;
    setPosition(position() + math::Vector2D(0.065f, m_velocity));
}

TipJar::TipJar() = default;

TipJar::~TipJar() {
    for (Coin* coin : m_coins) delete coin;
}

void TipJar::addCoin() { m_coins.put(new Coin()); }

void TipJar::update(float step) {
    static const Symbol TIP_COIN_ACQUIRED(u"tipCoinAcquired");
    m_time += step;
    unsigned i = 0;
    // The index advances only past a kept coin, since removeAt shifts the next one into place.
    while (i < m_coins.size()) {
        Coin* coin = m_coins.get(i);
        coin->update(step);
        if (coin->position().y >= COIN_ARRIVAL_Y) {
            ++i;
            continue;
        }
        if (IceCreamParlour* engine = currentEngine())
            engine->callScriptAtScreenPosition(TIP_COIN_ACQUIRED, worldToScreen(position()), true);
        delete coin;
        m_coins.removeAt(i);
    }
}

void TipJar::renderCoins(video::Canvas& canvas) const {
    Billboard2D coinPicture(db(), Symbol(u"tipCoin"));
    // Drawn last-added first, so older coins end up on top.
    for (unsigned i = m_coins.size(); i-- > 0;) {
        const Coin* coin = m_coins.get(i);
        const math::Vector2D at = worldToScreen(position() + coin->position());
        // The cosine of ten times the coin's age squashes its height, so the coin seems to spin.
        coinPicture.setInitialScale(math::Vector2D(0.6f, 0.6f * std::cos(10.0f * coin->time())));
        canvas.pushMatrix();
        canvas.translateXY(at.x, at.y);
        canvas.drawBillboard2D(coinPicture);
        canvas.popMatrix();
    }
}

void TipJar::render(video::Canvas& canvas) {
    KorveldDatabase* database = db();
    const math::Vector2D at = worldToScreen(position());
    // The plain jar: back, coins, front, so the coins look inside it.
    if (!m_floaty) {
        Billboard2D back(database, Symbol(u"tipJarBack"));
        back.setPosition(at);
        canvas.drawBillboard2D(back);
        renderCoins(canvas);
        Billboard2D front(database, Symbol(u"tipJarFront"));
        front.setPosition(at);
        canvas.drawBillboard2D(front);
        return;
    }
    // The pig bobs 2 across and 1 up or down around 10 below, and sways by the sine of the time,
    // all driven by the jar's clock.
    const float dx = 2.0f * std::cos(0.75f * m_time);
    const float dy = std::sin(1.5f * m_time) - 10.0f;
    const float angle = std::sin(m_time);
    canvas.pushMatrix();
    canvas.translateXY(dx, dy);
    canvas.translateXY(at.x + 7.0f, at.y - 28.0f);
    canvas.drawBillboard2D(Billboard2D(database, Symbol(u"pigFloatyShadow")));
    canvas.rotate(angle, 0.0f, 0.0f, 1.0f);
    canvas.translateXY(-7.0f, 48.0f);
    canvas.drawBillboard2D(Billboard2D(database, Symbol(u"pigFloatyBack")));
    canvas.popMatrix();
    // The coins go between the pig's back and its front, which repeats the bob and the sway.
    renderCoins(canvas);
    canvas.pushMatrix();
    canvas.translateXY(at.x + dx, at.y + dy);
    canvas.rotate(angle, 0.0f, 0.0f, 1.0f);
    canvas.drawBillboard2D(Billboard2D(database, Symbol(u"pigFloaty")));
    canvas.popMatrix();
}

}  // namespace iceCreamParlour
