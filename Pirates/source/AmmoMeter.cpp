/*
 * Draws the ammunition display and keeps it in step with the current raft. AmmoMeter::update
 * reconciles the tab list with the raft's piles each frame: it trims extra tabs, appends missing
 * ones and refreshes counts, current flags and positions. AmmoMeter::render then lets each tab
 * draw itself in list order. rebuild throws every tab away, so each pile's present kind is taken
 * afresh.
 */
#include "Pirates/source/AmmoMeter.h"

#include <algorithm>
#include <cstdint>

#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/AmmoPile.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "bang/KorveldDatabase.h"
#include "platform/Format.h"
#include "text/FontFactory.h"
#include "text/FormattedText.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace pirates {

namespace {

// Builds a fresh billboard of the named picture on each call and draws it at (x, y) in the
// canvas's current transform.
void drawPicture(video::Canvas& canvas, KorveldDatabase* database, Symbol name, float x, float y) {
    Billboard2D picture(database, name);
    picture.setPosition(x, y);
    picture.render(canvas);
}

}  // namespace

void AmmoTab::render(video::Canvas& canvas) {
    static const Symbol ammoTab(u"ammoTab");
    static const Symbol fontBig(u"fontBig");
    KorveldDatabase* database = db();
    if (!database) return;
    canvas.pushMatrix();
    canvas.translateXY(m_position.x, m_position.y);
    // The waiting tab's shift and scale come after the move to its position, so they act in the
    // tab's own frame and shrink everything drawn after them.
    if (!m_current) {
        canvas.translateXY(40.0f, 0.0f);
        canvas.scale(0.8f, 0.8f, 1.0f);
    }
    drawPicture(canvas, database, ammoTab, 0.0f, 0.0f);
    // A kind without an icon shows the tab alone.
    if (m_definition && m_definition->icon != Symbol::empty())
        drawPicture(canvas, database, m_definition->icon, -30.0f, 4.0f);
    if (m_current) {
        if (Font* font = database->fontFactory()->fontForReader(fontBig, u"pirates::AmmoTab::render")) {
            text::FormattedText count(font);
            count.setText(String(platform::format(u"%d", static_cast<int>(m_count)).c_str()));
            count.setPosition(25.0f, 5.0f);
            count.render(canvas);
        }
    }
    canvas.popMatrix();
}

math::Vector2D AmmoMeter::tabPosition(unsigned index, bool current) {
    return math::Vector2D(750.0f, (current ? 120.0f : 110.0f) + 45.0f * static_cast<float>(index));
}

AmmoMeter::~AmmoMeter() = default;

void AmmoMeter::update(float) {
    const Level* level = currentLevel();
    const Raft* raft = level ? level->raft() : nullptr;
    const unsigned piles = raft ? raft->ammoPileCount() : 0;
    while (m_tabs.size() > piles) m_tabs.pop_back();
    for (unsigned i = 0; i < piles; ++i) {
        const AmmoPile& pile = *raft->ammoPile(i);
        // The unsigned pile count is clamped to INT32_MAX before the signed cast, so a very large
        // pile never shows as a negative number.
        const std::int32_t count = static_cast<std::int32_t>(std::min<std::uint32_t>(pile.count(), INT32_MAX));
        // A tab is made only when i equals the list size, so a tab that already exists at i keeps
        // its first kind even if the pile at i now holds another.
        if (i == m_tabs.size()) m_tabs.push_back(std::make_unique<AmmoTab>(pile.definition(), count));
        AmmoTab& tab = *m_tabs[i];
        tab.setCount(count);
        // Only the last pile is current, since it is the one fired next; with 3 piles, tab 2
        // stands at (750, 210) and tabs 0 and 1 wait at (750, 110) and (750, 155).
        tab.setCurrent(i + 1 == piles);
        tab.setPosition(tabPosition(i, tab.isCurrent()));
    }
}

void AmmoMeter::render(video::Canvas& canvas) {
    for (const auto& tab : m_tabs) tab->render(canvas);
}

// Clearing first means update's append path makes every tab again from the piles' present kinds.
void AmmoMeter::rebuild() {
    clear();
    update(0.0f);
}

}  // namespace pirates
