// The stacking level's tableau: its ordered stone list (the drawing order and
// the covering order: a stone is covered only by stones after it), picking,
// the reveal pass, and the random set-up of connections, specials and wilds,
// with the later adjustment of a stone uncovered in play. Random draws come
// from the run-time generator: a random connection type is its next value
// modulo the count of types, a random element of a list the element at its
// next value modulo the list's size.

#include <algorithm>
#include <vector>

#include "StoneStacker/source/RandomPick.h"
#include "StoneStacker/source/Stone.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerLevel.h"
#include "StoneStacker/source/TableauSection.h"
#include "StoneStacker/source/Tower.h"
#include "StoneStacker/source/TowerBuilder.h"
#include "math/Random.h"
#include "misc/Log.h"
#include "string/XString.h"
#include "platform/RuntimeRandom.h"

namespace stoneStacker {

namespace {

// The most stones a tableau holds: every click compares each stone with the
// ones after it.
constexpr std::size_t MAX_TABLEAU_STONES = 1000;

// count x (perHundred / 100), truncated; none for a rate that is not above 0,
// at most the count.
std::size_t countPerHundred(std::size_t count, float perHundred) {
    const float share = static_cast<float>(count) * (perHundred / 100.0f);
    if (!(share > 0.0f)) return 0;
    return share >= static_cast<float>(count) ? count : static_cast<std::size_t>(share);
}

}  // namespace

// ---- the stone list -------------------------------------------------------------------------------

void Level::insertStone(Stone* stone) {
    const float z = stone->position().z;
    const auto after = std::find_if(m_stones.begin(), m_stones.end(), [z](const Stone* s) { return s->position().z > z; });
    m_stones.insert(after, stone);
}

void Level::removeStone(Stone* stone) {
    const auto found = std::find(m_stones.begin(), m_stones.end(), stone);
    if (found != m_stones.end()) m_stones.erase(found);
}

void Level::deleteAllStones() {
    for (Stone* stone : m_stones) delete stone;
    m_stones.clear();
}

void Level::updateStones(float step) {
    for (Stone* stone : m_stones) stone->update(step);
}

void Level::drawStones(video::Canvas& canvas) {
    for (Stone* stone : m_stones) stone->render(canvas);
}

void Level::drawStoneShadows(video::Canvas& canvas) {
    for (Stone* stone : m_stones) stone->drawShadow(canvas);
}

Stone* Level::pickStone(video::Camera& camera, const math::Vector2D& point) const {
    for (auto it = m_stones.rbegin(); it != m_stones.rend(); ++it)
        if ((*it)->screenRectangle(camera, 0.9f).contains(point)) return *it;
    return nullptr;
}

// ---- the reveal pass ------------------------------------------------------------------------------

void Level::revealStones(bool reconfigure) {
    static const Symbol WILD_REVEALED(u"wildRevealed");
    const std::size_t count = m_stones.size();
    std::vector<math::Rectangle> rectangles;
    rectangles.reserve(count);
    for (const Stone* stone : m_stones) rectangles.push_back(stone->screenRectangle(m_camera, 0.9f));
    for (std::size_t i = 0; i < count; ++i) {
        Stone& stone = *m_stones[i];
        if (stone.state() == Stone::FLYING_TO_TABLEAU) continue;
        bool covered = false;
        for (std::size_t j = i + 1; j < count && !covered; ++j) covered = rectangles[i].intersects(rectangles[j]);
        if (!covered) covered = m_builder->overlapsPendingStones(rectangles[i], m_camera);
        if (covered) {
            stone.setState(Stone::OBSCURED);
            continue;
        }
        if (reconfigure && stone.state() == Stone::OBSCURED) reconfigureStone(stone);
        stone.setState(Stone::REVEALED);
        if (stone.isWild()) engine().tutorialEvent(WILD_REVEALED);
    }
}

// ---- set-up -----------------------------------------------------------------------------------------

void Level::buildTableau() {
    deleteAllStones();
    bool tooMany = false;
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        const std::vector<math::Vector3D>& layout = m_sections[i]->layout();
        for (std::size_t j = 0; j < layout.size(); ++j) {
            if (m_stones.size() >= MAX_TABLEAU_STONES) {
                tooMany = true;
                break;
            }
            auto* stone = new Stone(static_cast<int>(i), static_cast<int>(j));
            stone->setBottomConnection(randomConnection());
            stone->setTopConnection(randomConnection());
            stone->setPosition(layout[j]);
            stone->setHome();
            insertStone(stone);
        }
    }
    if (tooMany)
        logReport(String(u"stoneStacker::Level::buildTableau: the sections lay out more than ") +
                  string::fromUInt(static_cast<unsigned>(MAX_TABLEAU_STONES)) + u" stones; the rest are left out");
    m_nextTower = makeTower();
    m_nextTower->moveToEntrance(m_carrierOffScreen, m_carrierEntrance);
    m_tower = makeTower();

    revealStones(false);

    const std::size_t c = m_stones.size();
    std::size_t specials = countPerHundred(c, m_specialsPerHundred);
    const std::size_t wilds = countPerHundred(c, m_wildsPerHundred);
    if (m_specialWeights.empty()) specials = 0;

    std::vector<Stone*> candidates;
    for (Stone* stone : m_stones)
        if (stone->state() == Stone::OBSCURED) candidates.push_back(stone);
    for (; specials > 0 && !candidates.empty(); --specials) {
        Stone* chosen = takeRandom(candidates);
        chosen->setSpecial(m_specialWeights.choose());
    }
    candidates.assign(m_stones.begin(), m_stones.end());
    for (std::size_t made = 0; made < wilds && !candidates.empty(); ++made) takeRandom(candidates)->setWild(true);

    const int b = randomConnection();
    int t = b;
    std::vector<Stone*> revealed;
    for (Stone* stone : m_stones)
        if (stone->state() == Stone::REVEALED) revealed.push_back(stone);
    while (!revealed.empty()) {
        Stone* stone = takeRandom(revealed);
        stone->setBottomConnection(t);
        t = randomConnection();
        stone->setTopConnection(t);
    }

    auto* base = new Stone(0, 0);
    base->setTopOnly();
    base->setTopConnection(b);
    m_tower->addStone(base);
    m_tower->moveToBuild(m_carrierEntrance, m_buildPosition);

    if (m_hints.isEnabled()) arrangeTutorialTableau();
}

void Level::reconfigureStone(Stone& stone) {
    const unsigned height = m_builder->height();
    if (height > 8 && math::randomFloat(0.0f, 1.0f) > m_reconfigureWeight) return;
    const Stone* builderTop = m_builder->topStone();
    std::vector<Stone*> rest;
    for (Stone* other : m_stones)
        if (other != &stone && other->state() == Stone::REVEALED) rest.push_back(other);
    std::vector<Stone*> chain;
    // The longest chain the revealed stones make on the builder's top stone
    // (with no top stone, every stone starts one, as a new tower takes any).
    while (!rest.empty()) {
        const std::size_t start = randomIndex(rest.size());
        bool moved = false;
        for (std::size_t k = 0; k < rest.size(); ++k) {
            const std::size_t i = (start + k) % rest.size();
            Stone* candidate = rest[i];
            const bool fits = !chain.empty() ? candidate->fits(*chain.back())
                                             : (!builderTop || candidate->fits(*builderTop));
            if (!fits) continue;
            chain.push_back(candidate);
            rest[i] = rest.back();
            rest.pop_back();
            moved = true;
            break;
        }
        if (!moved) break;
    }
    if (!chain.empty())
        stone.setBottomConnection(chain.back()->topConnection());
    else if (height != 0 && builderTop)
        stone.setBottomConnection(builderTop->topConnection());
    else
        stone.setBottomConnection(randomConnection());
    if (!rest.empty()) stone.setTopConnection(rest[randomIndex(rest.size())]->bottomConnection());
}

void Level::arrangeTutorialTableau() {
    const Stone* builderTop = m_builder->topStone();
    // The choices are the connection types but the base stone's top, counted
    // rather than listed: the count of types comes from the level's data.
    const unsigned long long types = m_numConnectionTypes;
    const bool excluded = builderTop && builderTop->topConnection() >= 0 &&
                          static_cast<unsigned long long>(builderTop->topConnection()) < types;
    const unsigned long long choices = types - (excluded ? 1u : 0u);
    const auto choice = [&]() {
        const unsigned long long i = static_cast<unsigned long long>(platform::runtimeRandom()) % choices;
        return static_cast<int>(excluded && i >= static_cast<unsigned long long>(builderTop->topConnection()) ? i + 1 : i);
    };
    Stone* first = pickStone(m_camera, math::Vector2D(450.0f, 150.0f));
    // One connection type leaves nothing to choose from; without a stone at
    // the hint's point there is no chain to start.
    if (choices == 0 || !first) return;
    first->setBottomConnection(builderTop ? builderTop->topConnection() : randomConnection());
    int a = choice();
    first->setTopConnection(a);
    std::vector<Stone*> rest;
    for (Stone* stone : m_stones)
        if (stone != first && stone->state() == Stone::REVEALED) rest.push_back(stone);
    while (!rest.empty()) {
        Stone* stone = takeRandom(rest);
        stone->setBottomConnection(a);
        a = choice();
        stone->setTopConnection(a);
    }
}

}  // namespace stoneStacker
