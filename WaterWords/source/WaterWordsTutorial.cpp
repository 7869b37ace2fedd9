/*
 * Runs the tutorial against its Level. insertSeedWord lays the seed word and records its path,
 * which protects and allowsTile then consult. start, tutorialDisplayHidden, tileAdded and
 * wordSubmitted step through the displays in order. Each of these does nothing while inactive, and
 * the restrictions lift once the first accepted word sets m_finished.
 */
#include "WaterWords/source/WaterWordsTutorial.h"

#include <algorithm>

#include "WaterWords/source/WaterWords.h"
#include "WaterWords/source/WaterWordsLevel.h"
#include "error/ErrorReport.h"

namespace waterWords {

namespace {

// Where a display's box stands from the tile it points at.
const math::Vector2D TUTORIAL_BOX_OFFSET(150.0f, 180.0f);

}  // namespace

void Tutorial::insertSeedWord() {
    static const Symbol TUTORIAL_WORD(u"tutorialWord");
    if (!m_active) return;
    const String word = m_level.engine().string(TUTORIAL_WORD);
    // Cleared first, so a failed placement leaves no seed path for protects or allowsTile.
    m_seedAddress.clear();
    std::vector<math::GridAddress> path;
    const math::GridAddress start(START_X, START_Y);
    // An empty tutorial word counts as a failure to fit and turns the tutorial off.
    if (word.numChars() > 0 && m_level.insertSubWordAt(word, 0, start, path)) {
        m_seedAddress = path;
        return;
    }
    error::warning(u"" __FILE__, __LINE__, "waterWords::Tutorial::insertSeedWord",
                   String(u"the tutorial word '") + word +
                       u"' does not fit into the grid from (6, 7): the level has no tutorial",
                   false);
    m_active = false;
}

bool Tutorial::protects(const math::GridAddress& address) const {
    return m_active && std::find(m_seedAddress.begin(), m_seedAddress.end(), address) != m_seedAddress.end();
}

// The only tile allowed is the seed letter whose index equals the selection's length. With seed
// (6,7),(7,7),(8,7) and one tile chosen, only (7,7) is accepted. Once the selection reaches the
// seed's length, no tile is allowed.
bool Tutorial::allowsTile(const math::GridAddress& address) const {
    if (!m_active || m_finished) return true;
    const std::size_t count = m_level.selection().size();
    return count < m_seedAddress.size() && m_seedAddress[count] == address;
}

void Tutorial::show(const char16_t* display, const math::Vector2D& focus, const math::Vector2D& position) const {
    m_level.engine().showTutorialDisplay(Symbol(display), focus, position);
}

void Tutorial::start() {
    if (!m_active || m_started) return;
    const math::Vector2D middle(400.0f, 300.0f);
    show(u"welcome", middle, middle);
    m_started = true;
}

void Tutorial::tutorialDisplayHidden(Symbol displayName) {
    static const Symbol WELCOME(u"welcome");
    if (!m_active || displayName != WELCOME) return;
    const math::Vector2D at = seedTileScreenPosition(0);
    show(u"clickFirstLetter", at, at + TUTORIAL_BOX_OFFSET);
}

void Tutorial::tileAdded(const math::GridAddress&) {
    if (!m_active || m_finished) return;
    const std::size_t count = m_level.selection().size();
    // After one or two tiles, the display points at the next seed tile. At three or more it points
    // at fixed window points for submitting.
    if (count == 1 || count == 2) {
        const math::Vector2D at = seedTileScreenPosition(static_cast<unsigned>(count));
        show(count == 1 ? u"clickSecondLetter" : u"clickThirdLetter", at, at + TUTORIAL_BOX_OFFSET);
    } else if (count >= 3) {
        show(u"submit", math::Vector2D(730.0f, 60.0f), math::Vector2D(550.0f, 200.0f));
    }
}

void Tutorial::wordSubmitted() {
    if (!m_active || m_finished) return;
    const math::Vector2D middle(400.0f, 300.0f);
    show(u"clickAndDrag", middle, middle);
    m_finished = true;
}

// An index past the seed path gives (0, 0) instead of reading out of range.
math::Vector2D Tutorial::seedTileScreenPosition(unsigned index) const {
    if (index >= m_seedAddress.size()) return math::Vector2D(0.0f, 0.0f);
    return m_level.engine().view().worldToScreen(Level::cellPosition(m_seedAddress[index]));
}

}  // namespace waterWords
