/*
 * A sand dollar keeps a spin counter and a gone flag. update advances the spin and marks it gone
 * once it is off the screen; acquire runs the pickup script and marks it gone; the level deletes
 * gone ones.
 */
#include "PufferPopper/source/ChallengeSandDollar.h"

#include "PufferPopper/source/ChallengeObjects.h"
#include "sceneItems/SandDollar.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace pufferPopper {
namespace challenge {

namespace {

constexpr float COIN_SIZE = 40.0f;

}  // namespace

void SandDollar::update(float step) {
    if (m_gone) return;
    m_turn += step;
    // With no level or window, squareOnScreen answers true, so it never goes this way.
    if (!squareOnScreen(m_position, COIN_SIZE)) m_gone = true;
}

void SandDollar::acquire() {
    static const Symbol ACQUIRED(u"challengeSandDollarAcquired");
    // A gone sand dollar ignores further pickups, so the script runs at most once.
    if (m_gone) return;
    callScript(ACQUIRED, m_position);
    m_gone = true;
}

void SandDollar::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol SHADOW(u"shadow");
    if (pass == SHADOW) {
        renderGroundSpot(canvas, m_position, COIN_SIZE, 1.2f, 0.5f);
        return;
    }
    if (pass.text() && *pass.text()) return;
    video::SandDollar coin;
    coin.setTurn(m_turn);
    coin.setSize(COIN_SIZE);
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    // Turned to face the camera only when the canvas has one.
    if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    canvas.scale(1.0f, 1.0f, 1.0f);
    coin.render(canvas);
    canvas.popMatrix();
}

}  // namespace challenge
}  // namespace pufferPopper
