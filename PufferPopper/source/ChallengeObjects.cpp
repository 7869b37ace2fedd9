/*
 * Helpers the challenge objects share. Each reaches the running engine through currentEngine() and
 * copes when there is none: definitions fall back to one shared empty definition, currentLevel
 * gives null, callScript does nothing and squareOnScreen answers true. renderGroundSpot builds a
 * fresh billboard on every call, so it keeps no state between frames.
 */
#include "PufferPopper/source/ChallengeObjects.h"

#include "PufferPopper/source/ChallengeLevel.h"
#include "PufferPopper/source/PufferPopper.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "container/Vector.h"
#include "math/Rectangle.h"
#include "minigame/Object.h"
#include "misc/Log.h"
#include "string/XString.h"
#include "video/Camera.h"
#include "video/Window.h"

namespace pufferPopper {
namespace challenge {

// The engine is asked first; the report list and the fallback are reached only on a miss.
const minigame::ObjectDefinition& objectDefinition(Symbol name) {
    PufferPopper* engine = currentEngine();
    if (const minigame::ObjectDefinition* found = engine ? engine->objectDefinition(name) : nullptr) return *found;
    // One line a name, and one empty definition for all of them.
    static container::Vector<Symbol> reported;
    if (reported.indexOf(name) < 0) {
        reported.put(name);
        logReport(String(u"pufferPopper::challenge: no object definition '") + name.toNonNullString() +
                  u"'; its objects draw nothing and collide with nothing");
    }
    // A function-local static, so the returned reference stays valid for the caller for as long as
    // the program runs.
    static const minigame::ObjectDefinition EMPTY;
    return EMPTY;
}

ChallengeLevel* currentLevel() {
    PufferPopper* engine = currentEngine();
    return engine ? engine->challengeLevel() : nullptr;
}

void renderGroundSpot(video::Canvas& canvas, const math::Vector3D& point, float size, float initialScale, float alpha) {
    static const Symbol FUZZY_DOT(u"fuzzyDot");
    // Built on each call and dropped after render, so repeated spots share nothing.
    Billboard3D spot(db(), FUZZY_DOT);
    spot.setPosition(point);
    spot.setAlignment(1);
    spot.setSize(math::Vector2D(size, size));
    spot.setInitialScale(math::Vector2D(initialScale, initialScale));
    // Black with only the alpha varying; puffers pass 0.7 and sand dollars 0.5.
    spot.setInitialColor(Color(0.0f, 0.0f, 0.0f, alpha));
    spot.render(canvas);
}

void callScript(Symbol name, const math::Vector3D& position, const bang::Dictionary* arguments) {
    PufferPopper* engine = currentEngine();
    if (!engine) return;
    if (arguments) {
        // The true flag is the same in both branches; only the extra arguments differ.
        engine->callScriptAtWorldPositionWith(name, position, true, *arguments);
    } else {
        engine->callScriptAtWorldPosition(name, position, true);
    }
}

bool squareOnScreen(const math::Vector3D& point, float side) {
    ChallengeLevel* level = currentLevel();
    video::Window* window = video::Window::instance();
    // Without a level or a window there is nothing to clip against, so the point counts as shown,
    // and sand dollars then never go by leaving the screen.
    if (!level || !window) return true;
    const math::Vector2D pixel = level->camera()->project(point);
    const math::Vector2D size = window->size();
    // A square in window pixels centred on the projection. For example, side 40 at pixel (10, 300)
    // spans x from -10 to 30, which still meets the window, so a point may sit up to half a side
    // past the edge and still count as shown.
    const math::Rectangle square(pixel.x - side * 0.5f, pixel.y - side * 0.5f, side, side);
    return square.intersects(math::Rectangle(0.0f, 0.0f, size.x, size.y));
}

}  // namespace challenge
}  // namespace pufferPopper
