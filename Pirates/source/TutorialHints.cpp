/*
 * Each hint first checks m_enabled and shows nothing while the hints are off. The once-only hints
 * also set their own flag after showing, and a set flag blocks them afterwards. Displays go to the
 * current engine by name, with a focus point and a position, and no engine means nothing shows.
 */
#include "Pirates/source/TutorialHints.h"

#include "Pirates/source/Piece.h"
#include "Pirates/source/PieceLayout.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/Ship.h"
#include "Pirates/source/ShipDefinition.h"
#include "math/Vector2D.h"
#include "misc/Log.h"

namespace pirates {

namespace {

void showDisplay(const char16_t* name, const math::Vector2D& focus, const math::Vector2D& position) {
    if (Pirates* engine = currentEngine()) engine->showTutorialDisplay(Symbol(name), focus, position);
}

}  // namespace

// Assigning a default-constructed object also turns the hints off.
void TutorialHints::clear() { *this = TutorialHints(); }

void TutorialHints::showIntro() {
    if (m_enabled) showDisplay(u"introRaft", math::Vector2D(400.0f, 200.0f), math::Vector2D(400.0f, 480.0f));
}

void TutorialHints::displayHidden(Symbol name) {
    static const Symbol introRaft(u"introRaft");
    // Only the closing of "introRaft" counts, and only while the hints are on.
    if (m_enabled && name == introRaft) m_introDone = true;
}

void TutorialHints::blockBroken() {
    if (!m_enabled) return;
    // The counter keeps rising, but only the first broken block shows "beginBattle".
    if (++m_blocksBroken == 1)
        showDisplay(u"beginBattle", math::Vector2D(400.0f, 350.0f), math::Vector2D(400.0f, 550.0f));
}

bool TutorialHints::mayHitShip(const Ship* ship) const {
    static const Symbol chick(u"chick");
    if (!m_enabled || m_shipHitShown) return true;
    // Until "shipHit" has shown, a null ship or a missing definition refuses the hit, and only a
    // ship whose definition is named "chick" allows it.
    return ship && ship->definition() && ship->definition()->name() == chick;
}

void TutorialHints::shipHit(Ship*) {
    if (!m_enabled || m_shipHitShown) return;
    showDisplay(u"shipHit", math::Vector2D(430.0f, 360.0f), math::Vector2D(280.0f, 560.0f));
    m_shipHitShown = true;
}

void TutorialHints::shipSunk(Ship*) {
    if (!m_enabled || m_shipSunkShown) return;
    showDisplay(u"shipSunk", math::Vector2D(400.0f, 500.0f), math::Vector2D(400.0f, 500.0f));
    m_shipSunkShown = true;
}

void TutorialHints::endBattle() {
    if (!m_enabled || m_endBattleShown) return;
    showDisplay(u"endBattle", math::Vector2D(400.0f, 350.0f), math::Vector2D(400.0f, 350.0f));
    m_endBattleShown = true;
}

void TutorialHints::beginBuild() {
    if (m_enabled) showDisplay(u"beginBuild", math::Vector2D(300.0f, 520.0f), math::Vector2D(220.0f, 320.0f));
}

Piece* TutorialHints::tutorialPiece(unsigned index) const {
    // Order matters: index 0 is the piece available while firstPieceOnly holds.
    static const char16_t* const names[TUTORIAL_PIECE_COUNT] = {u"fourStraight", u"fourZFlipped", u"fourT"};
    if (index >= TUTORIAL_PIECE_COUNT) return nullptr;
    const Pirates* engine = currentEngine();
    const PieceLayout* layout = engine ? engine->findPieceLayout(Symbol(names[index])) : nullptr;
    if (!layout) {
        // A missing layout is logged and gives null, so the tray holds fewer pieces.
        logReportf(u"pirates::TutorialHints::tutorialPiece: no piece layout '%s'; the piece is left out", names[index]);
        return nullptr;
    }
    return new Piece(layout, 0);
}

void TutorialHints::pieceGrabbed(const Piece&) {
    if (m_enabled && !m_piecePlacedShown)
        showDisplay(u"rotatePiece", math::Vector2D(400.0f, 100.0f), math::Vector2D(400.0f, 100.0f));
}

void TutorialHints::pieceRotated(const Piece& piece) {
    if (!m_enabled || m_piecePlacedShown) return;
    // A turned piece (shape index not 0) gets "placePiece"; turning it back to shape 0 shows
    // "rotatePiece" again.
    if (piece.shapeIndex() != 0)
        showDisplay(u"placePiece", math::Vector2D(500.0f, 350.0f), math::Vector2D(200.0f, 500.0f));
    else
        showDisplay(u"rotatePiece", math::Vector2D(400.0f, 100.0f), math::Vector2D(400.0f, 100.0f));
}

void TutorialHints::piecePlaced(const Piece&) {
    if (!m_enabled || m_piecePlacedShown) return;
    showDisplay(u"piecePlaced", math::Vector2D(400.0f, 100.0f), math::Vector2D(400.0f, 100.0f));
    m_piecePlacedShown = true;
}

void TutorialHints::hideForCounting() {
    if (!m_enabled) return;
    // Hides whatever tutorial display is showing.
    if (Pirates* engine = currentEngine()) engine->hideTutorialDisplay();
}

}  // namespace pirates
