/*
 * Runs one level of the match-three board. It owns the board, grid, 2D scene, camera, effects
 * group, falling fruit and an optional fruit catcher or pirate tower, and it answers the board's
 * requests for scripts, colours, pickups, score and screen points. Each update first settles the
 * level state (playing, completing, complete, failed) from the critters or the fruit count. It
 * then advances the flashes, effects, critters, falling fruit, hint, selection, pending turn,
 * board and scene in that order. Rendering draws the scene's lower layers in window pixels,
 * switches to the camera for the board and its creatures, then restores the 2D matrices for the
 * upper layers and the top flash.
 */
#include "Cascade/source/CascadeLevel.h"

#include "Cascade/source/BoardBackdrop.h"
#include "Cascade/source/Cascade.h"
#include "Cascade/source/EngineOptions.h"
#include "Cascade/source/FallingPiece.h"
#include "Cascade/source/FruitCatcher.h"
#include "Cascade/source/PirateTower.h"
#include "bang/Array.h"
#include "Cascade/source/PieceDrawing.h"
#include "Cascade/source/PieceKinds.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/VideoServices.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "math/Random.h"
#include "math/Rectangle.h"
#include "video/Canvas.h"
#include "video/Effect3DList.h"
#include "video/Effect3DLists.h"
#include "video/RenderGroup.h"
#include "video/RenderGroupTable.h"

namespace cascade {

namespace {

// Seconds between the start of completing and complete.
constexpr float COMPLETING_SECONDS = 2.0f;
// Sand dollars for each wave of the best combo.
constexpr std::uint32_t BONUS_PER_COMBO = 75;

const Symbol& effectsGroupName() {
    static const Symbol name(u"cascadeEffects");
    return name;
}

}  // namespace

Level::Level(Cascade& engine)
    : MinigameLevel(engine),
      m_cascade(engine),
      m_board(*this, m_grid),
      m_backgroundPage(u"backgroundDay"),
      m_effects(std::make_unique<video::RenderGroup>(effectsGroupName())),
      m_fruitCatcherDefinition(u"gecko"),
      m_pirateTowerDefinition(u"armoredTower") {
    // A single default layer list; render draws every list after the effects.
    layers().addList(Symbol(u"default"));
    m_scene.setView(&engine.view());
    m_camera.setProjection(video::Camera::ORTHOGRAPHIC);
    m_camera.setPosition(math::Vector3D(0.0f, 0.0f, 50.0f));
    // The view is an orthographic 25 by 18.75 units, a 4:3 area, looking from z 50 with clip
    // planes at 1 and 100, so the plane at z 0 lies inside them.
    m_camera.setOrthoSize(math::Vector2D(25.0f, 18.75f));
    m_camera.setClipNear(1.0f);
    m_camera.setClipFar(100.0f);
    // The effects group is registered in the global table and removed in the destructor.
    video::RenderGroupTable::instance().add(m_effects.get());
}

Level::~Level() {
    // The critters go first, so every falling piece forgets them while it still exists; then the
    // falling pieces are cleared.
    removePirateTower();
    removeFruitCatcher();
    m_fallingPieces.clear();
    m_scene.clearView();
    // The table may already be gone at shutdown, and then there is nothing to remove it from.
    if (video::RenderGroupTable::exists()) video::RenderGroupTable::instance().remove(m_effects.get());
}

// 75 per wave of the best combo: a best combo of 4 gives 300.
std::uint32_t Level::bonusSandDollars() const { return BONUS_PER_COMBO * static_cast<std::uint32_t>(m_bestCombo); }

void Level::begin() {
    m_scene.resetTimes();
    minigame::restartBackdrop(m_backgroundPage);
}

// ---- the frame ---------------------------------------------------------------------------------------

void Level::setState(int state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    // Only entering COMPLETING has side effects: it starts the levelCompleting script, pops every
    // resting piece as a match and marks the board unstable.
    if (state != COMPLETING) return;
    static const Symbol LEVEL_COMPLETING(u"levelCompleting");
    m_cascade.scriptManager().spawnByName(LEVEL_COMPLETING);
    for (int x = 0; x < m_board.width(); ++x)
        for (int y = 0; y < m_board.height(); ++y) {
            Piece& piece = m_board.piece(x, y);
            if (piece.state == Piece::RESTING) piece.pop(Piece::POPPED_BY_MATCH, 0.0f, *this);
        }
    m_board.setStable(false);
}

void Level::update(float step) {
    m_stateTime += step;
    m_shakeTime -= step;
    if (m_state == PLAYING) {
        // Completion depends on the level's kind: a catcher that celebrates, else a tower that
        // collapses, else popping at least as much fruit as the goal.
        if (m_fruitCatcher ? m_fruitCatcher->isCelebrating()
                           : (m_pirateTower ? m_pirateTower->isCollapsed() : m_poppedFruit >= m_goal))
            setState(COMPLETING);
    }
    // This is checked after completion, so a level that completes this frame cannot also fail. A
    // catcher level fails when its catcher is defeated and any other level when the board is
    // stuck, but never once the goal is reached.
    if (m_state == PLAYING && m_poppedFruit < m_goal &&
        (m_fruitCatcher ? m_fruitCatcher->isDefeated() : isStuck()))
        setState(FAILED);
    // The state time was reset when COMPLETING began, so COMPLETE comes once more than 2 seconds
    // have passed.
    if (m_state == COMPLETING && m_stateTime > COMPLETING_SECONDS) setState(COMPLETE);
    m_flashOver.update(step);
    m_flashUnder.update(step);
    m_grid.fadeHighlights(2.0f * step);
    m_effects->update(step);
    updateLayers(step);
    if (m_fruitCatcher) m_fruitCatcher->update(step);
    if (m_pirateTower) m_pirateTower->update(step);
    // A finished falling piece is removed by moving the last one into its slot, without advancing
    // i.
    for (std::size_t i = 0; i < m_fallingPieces.size();) {
        m_fallingPieces[i]->update(step);
        if (m_fallingPieces[i]->isDone()) {
            m_fallingPieces[i] = std::move(m_fallingPieces.back());
            m_fallingPieces.pop_back();
        } else {
            ++i;
        }
    }
    updateHint(step);
    if (!m_selected.isNone()) {
        const Piece& piece = m_board.piece(m_selected);
        // The selection ring is dropped when its piece moves away from its target, is fully frozen
        // or is encased.
        if (piece.position != piece.target || piece.isFullyFrozen() || piece.encased) clearSelection();
    }
    resolveTurn();
    m_board.update(step);
    m_scene.update(step);
    // A new hint is looked for only when there is none and the board is stable. isStuck relies on
    // this search having found none.
    if (m_hint.isNone() && m_board.isStable()) m_hint = m_board.findMove();
    // A stuck board defeats the catcher, and the next frame's isDefeated check then fails the
    // level.
    if (m_state == PLAYING && m_fruitCatcher && isStuck()) m_fruitCatcher->defeat();
}

void Level::updateHint(float step) {
    if (m_waitingForInput && m_selected.isNone())
        m_hintIdle += step;
    else
        m_hintIdle = 0.0f;
    // Hints wait until the player has been idle for over 8 seconds with nothing selected. Not
    // waiting for input, or having a selection, resets the idle time.
    if (m_hintIdle <= 8.0f || m_hint.isNone()) return;
    m_hintCountdown -= step;
    if (m_hintCountdown > 0.0f) return;
    // Shakes the hinted piece, then waits pieceShakeDelay seconds before the next shake.
    if (m_board.inBounds(m_hint.x, m_hint.y)) m_board.piece(m_hint).startShake(engineOptions().pieceShakeMagnitude);
    m_hintCountdown = engineOptions().pieceShakeDelay;
}

void Level::render(video::Canvas& canvas) {
    const Size2D window = framework::videoServices().windowSize();
    const math::Rectangle screen(0.0f, 0.0f, static_cast<float>(window.w), static_cast<float>(window.h));
    // The camera's matrices replace the 2D ones for the board; they come back after.
    for (int mode : {video::Canvas::PROJECTION, video::Canvas::VIEW, video::Canvas::WORLD}) {
        canvas.setMatrixMode(mode);
        canvas.pushMatrix();
    }
    // The offset is up to half the remaining shake time in each axis, so the shake dies down as
    // update lowers m_shakeTime, and it stops once that reaches 0.
    if (m_shakeTime > 0.0f) {
        const float a = math::randomFloat(-0.5f, 0.5f);
        const float b = math::randomFloat(-0.5f, 0.5f);
        canvas.translateXY(a * m_shakeTime, b * m_shakeTime);
    }
    // Each flash is drawn only until its elapsed time passes its duration.
    if (m_flashUnder.elapsed() <= m_flashUnder.duration()) m_flashUnder.render(canvas);
    // Scene layers 0 to 9 are drawn in window pixels, under the board.
    for (unsigned i = 0; i < 10; ++i) m_scene.layer(i)->render(canvas, screen);

    m_camera.apply(canvas);
    drawBoardBackdrop(canvas, m_grid, m_board);
    m_board.render(canvas);
    if (!m_selected.isNone()) {
        const Piece& piece = m_board.piece(m_selected);
        static const Symbol RING(u"ringThick");
        drawPicture(canvas, RING, piece.position, 2.0f, 0.0f, colourValue(piece.colour));
    }
    if (m_pirateTower) m_pirateTower->render(canvas);
    for (const std::unique_ptr<FallingPiece>& piece : m_fallingPieces) piece->render(canvas);
    m_effects->render(canvas);
    for (unsigned i = 0; i < layers().count(); ++i) layers().listAt(i)->render(canvas);
    if (m_fruitCatcher) {
        m_fruitCatcher->render(canvas);
        m_fruitCatcher->renderGoal(canvas);
    }
    // Batched drawing is flushed before the camera is cleared, so it is still drawn with the
    // camera.
    canvas.flushBatch();
    canvas.setCamera(nullptr);

    for (int mode : {video::Canvas::PROJECTION, video::Canvas::VIEW, video::Canvas::WORLD}) {
        canvas.setMatrixMode(mode);
        canvas.popMatrix();
    }
    // The remaining scene layers are drawn above the board in window pixels.
    for (unsigned i = 10; i < video::Scene2D::LAYER_COUNT; ++i) m_scene.layer(i)->render(canvas, screen);
    if (m_flashOver.elapsed() <= m_flashOver.duration()) m_flashOver.render(canvas);
}

void Level::startFlashOver(float duration, const Color& from, const Color& to) { m_flashOver.start(duration, from, to); }

void Level::startFlashUnder(float duration, const Color& from, const Color& to) {
    m_flashUnder.start(duration, from, to);
}

// ---- what the board asks of the level ---------------------------------------------------------------

void Level::startScript(Symbol procedure, const bang::Dictionary& arguments, bool runNow) {
    if (runNow) {
        // Runs at once with the arguments as its single value. Otherwise the procedure is spawned
        // and the dictionary pushed for it.
        m_cascade.runProcedureWith(procedure, {bang::Token(arguments)});
        return;
    }
    // Left to the engine's per-frame script slices.
    if (bang::Interpreter* process = m_cascade.scriptManager().spawnByName(procedure))
        process->push(bang::Token(arguments));
}

math::Vector2D Level::projectToScreen(const math::Vector3D& point) { return m_camera.project(point); }

void Level::piecePopped(const Piece& piece) {
    // Only fruit colours count toward the goal and fall; other pieces are ignored here.
    if (piece.colour < 0 || piece.colour >= FRUIT_COLOURS) return;
    ++m_poppedFruit;
    m_fallingPieces.push_back(std::make_unique<FallingPiece>(piece.colour, piece.position, catchLine()));
    FallingPiece& falling = *m_fallingPieces.back();
    // A catcher that is accepting takes the fruit first; otherwise an active tower with target
    // points does. Otherwise the fruit just falls toward the catch line.
    if (m_fruitCatcher && m_fruitCatcher->isAccepting()) {
        falling.setCatcher(m_fruitCatcher.get());
        m_fruitCatcher->addIncoming(falling);
    } else if (m_pirateTower && m_pirateTower->isActive() && m_pirateTower->hasTargetPoints()) {
        // A tower without target points takes no fruit.
        falling.targetTower(*m_pirateTower);
    }
}

float Level::catchLine() { return worldPoint(math::Vector2D(0.0f, 15.0f)).y; }

void Level::removeFruitCatcher() {
    if (!m_fruitCatcher) return;
    for (const std::unique_ptr<FallingPiece>& piece : m_fallingPieces) piece->forgetCatcher(m_fruitCatcher.get());
    m_fruitCatcher.reset();
}

void Level::removePirateTower() {
    if (!m_pirateTower) return;
    for (const std::unique_ptr<FallingPiece>& piece : m_fallingPieces) piece->forgetTower(m_pirateTower.get());
    m_pirateTower.reset();
}

void Level::addScore(int points) {
    // Zero or negative points are ignored, so the unsigned cast only sees positive values.
    if (points > 0) m_cascade.addScore(static_cast<std::uint32_t>(points));
}

void Level::runScriptAtScreenPoint(Symbol procedure, const math::Vector3D& point) {
    // The 3D point is projected through the level camera first.
    m_cascade.runProcedureWith(procedure, {projectToScreen(point).toArray()});
}

// No refills while completing or complete, or when the level allows no colours.
bool Level::refillsPieces() const { return m_state != COMPLETING && m_state != COMPLETE && !m_colours.empty(); }

int Level::randomColour(math::Random& generator) {
    if (m_colours.empty()) return NO_COLOUR;
    // Each allowed colour is equally likely: with three colours, each comes 1 time in 3.
    return m_colours[static_cast<std::size_t>(generator.nextInt(0, static_cast<int>(m_colours.size()) - 1))];
}

int Level::choosePickupType(bool big) {
    if (big) {
        // FLOWER is listed twice, so its weight from the level's table is added to bigTable twice.
        static const int BIG_KINDS[] = {PICKUP_FIRE, PICKUP_COLOR_BOMB, PICKUP_FLOWER,
                                        PICKUP_SHAKE, PICKUP_BOUNCER, PICKUP_FLOWER};
        minigame::WeightedTable<int> bigTable;
        for (int kind : BIG_KINDS)
            for (std::size_t i = 0; i < m_pickupTable.size(); ++i)
                if (m_pickupTable[i].key == kind) bigTable.addWeight(kind, m_pickupTable[i].weight);
        // A level with none of these kinds falls back to its ordinary table, and an empty table
        // gives PICKUP_NORMAL.
        if (!bigTable.empty()) return bigTable.choose();
    }
    return m_pickupTable.empty() ? PICKUP_NORMAL : m_pickupTable.choose();
}

bool Level::hasPickupKind(int kind) const {
    for (std::size_t i = 0; i < m_pickupTable.size(); ++i)
        if (m_pickupTable[i].key == kind) return true;
    return false;
}

// ---- the tutorial -------------------------------------------------------------------------------------

void Level::showTutorialDisplay(Symbol name, const math::Vector2D& focus, const math::Vector2D& position) {
    m_cascade.showTutorialDisplay(name, focus, position);
}

void Level::hideTutorialDisplay() { m_cascade.hideTutorialDisplay(); }

void Level::tutorialEventAt(Symbol event, const math::Vector2D& focus, const math::Vector2D& position) {
    m_cascade.tutorialEventAt(event, focus, position);
}

void Level::setTutorialDisplays(TutorialDisplays* displays) {
    // Null means the level shows the displays itself. The coach keeps its enabled flag but uses
    // the new displays.
    m_displays = displays ? displays : this;
    m_coach.enable(m_coach.isEnabled(), m_displays);
}

// ---- questions ----------------------------------------------------------------------------------------

float Level::progress() const {
    // A level with no goal counts as fully done.
    if (m_goal <= 0) return 1.0f;
    const float fraction = static_cast<float>(m_poppedFruit) / static_cast<float>(m_goal);
    // Clamped to 0 to 1: 15 of 20 fruit gives 0.75, and 25 of 20 gives 1.
    return fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
}

bool Level::isStuck() const {
    // Stuck means no move was found, no pickup can be used or is still working, and the board has
    // settled.
    return m_hint.isNone() && !m_board.hasUsablePickup() && !m_board.hasActivePickups() && m_board.isStable();
}

String Level::comboLabel(int number) {
    static const Symbol COMBO_LABEL(u"comboLabel");
    bang::ScriptManager& scripts = m_cascade.scriptManager();
    bang::Interpreter* process = scripts.spawnByName(COMBO_LABEL);
    if (!process) return String();
    process->push(bang::Token(static_cast<float>(number)));
    // Runs the comboLabel script to completion with the number pushed. A missing script or a
    // result that isn't a string gives an empty label.
    const bang::Token label = scripts.runToCompletion(process);
    return label.type() == bang::TYPE_STRING ? label.string() : String();
}

void Level::runScriptAtPiece(const Piece& piece, Symbol procedure) {
    static const Symbol X(u"x");
    static const Symbol Y(u"y");
    bang::Dictionary arguments;
    arguments.insert(X, bang::Token(piece.position.x));
    arguments.insert(Y, bang::Token(piece.position.y));
    // The piece's board x and y are passed, and the script is queued rather than run now.
    startScript(procedure, arguments, false);
}

void Level::setBestCombo(int combo) {
    m_bestCombo = combo;
    // The best combo is also recorded in the level results.
    results().biggestCombo = static_cast<std::uint32_t>(combo);
}

String Level::levelFileName() const { return m_cascade.loadedLevelFilename(); }

}  // namespace cascade
