// The stone stacker on the project's data folder, loaded once as the game
// loads it: every level of its path "main", and of the lagoon that the
// path's end opens, entered from the world map's stone-stacker button
// through the level map "stoneStackerMap" and won by a
// scripted player whose mouse goes through the game's input, at window
// points the level's camera projects.
//
// On a stacking level the player waits until the monkey is idle and then
// clicks a free stone that fits the tower's top, else uses a marble of a
// kind it has not used yet (or any, once the trough is full), else clicks
// the waiting tortoise; an attached hammer or coconut bomb goes onto a free
// stone. Every stone of the level ends up used. On the way the test looks at
// what the specials do: each kind docks and shows its own label when
// hovered; the hammer smashes the one stone, the bomb its stone and those
// within 96 of it; each lightning bolt leaves its stone at the tower top's
// connection; the toucan and the mermaid cross in 3 s and 4 s and leave the
// free stones in one chain from the tower's top. The attached bomb and the
// flying toucan are drawn. On the river the player steers the crab upstream
// and swings at what drifts near until the chest has cracked, under two
// seeds. Nothing opens a message box, and the log holds no warning.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Marova2/Marova2Testing.h"
#include "StoneStacker/source/ChallengeLevel.h"
#include "StoneStacker/source/CharacterDefinition.h"
#include "StoneStacker/source/Special.h"
#include "StoneStacker/source/SpecialAgentCocoBomb.h"
#include "StoneStacker/source/SpecialAgentFlyer.h"
#include "StoneStacker/source/SpecialAgentHammer.h"
#include "StoneStacker/source/SpecialAgentLightning.h"
#include "StoneStacker/source/SpecialDock.h"
#include "StoneStacker/source/Stone.h"
#include "StoneStacker/source/StoneSmasher.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerLevel.h"
#include "StoneStacker/source/Stream.h"
#include "StoneStacker/source/StreamObject.h"
#include "StoneStacker/source/Tower.h"
#include "StoneStacker/source/TowerBuilder.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "framework/Input.h"
#include "game/GameEngines.h"
#include "gui/game/Map.h"
#include "math/Random.h"
#include "minigame/GameData.h"
#include "minigame/RoadFixture.h"
#include "minigame/Tutorial.h"
#include "particleSystem/ParticleSystemAssets.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "particleSystem/RunningParticleSystems.h"
#include "platform/MessageBox.h"
#include "platform/RuntimeRandom.h"
#include "scene/ComponentServices.h"
#include "sceneItems/SceneItemsTesting.h"
#include "support/LogProblems.h"
#include "texture/Texture.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/Effect3D.h"

namespace stonestacker_data_testing {

using math::Vector2D;
using math::Vector3D;
using stoneStacker::ChallengeLevel;
using stoneStacker::Level;
using stoneStacker::Special;
using stoneStacker::SpecialAgent;
using stoneStacker::Stone;

// The world map's stone-stacker button (config/pages.!).
const math::Point STACKER_BUTTON(45, 290);
constexpr float FRAME = 0.033f;
const char* const KIND_NAMES[] = {"Hammer", "CocoBomb", "Lightning", "Toucan", "Mermaid"};
// The inset's frame a tall tower brings up: window pixels, y up.
const math::Rectangle INSET_FRAME = Level::insetFrame();

math::Point pixel(const Vector2D& at) {
    return math::Point(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
}

Symbol named(const std::string& name) { return Symbol(string::fromUtf8(name).text()); }

bool overlaps(const math::Rectangle& a, const math::Rectangle& b) {
    return a.m_x < b.m_x + b.m_w && b.m_x < a.m_x + a.m_w && a.m_y < b.m_y + b.m_h && b.m_y < a.m_y + a.m_h;
}

// A stone by the place it was laid out for.
using StoneId = std::pair<int, int>;
StoneId idOf(const Stone& stone) { return {stone.section(), stone.index()}; }

std::set<StoneId> idsOf(const std::vector<Stone*>& stones) {
    std::set<StoneId> ids;
    for (const Stone* stone : stones) ids.insert(idOf(*stone));
    return ids;
}

// Whether the stones can be stacked one after another from the connection:
// the first's bottom is it, each next one's bottom the previous one's top.
bool chainsFrom(int bottom, std::vector<const Stone*>& left) {
    if (left.empty()) return true;
    for (std::size_t i = 0; i < left.size(); ++i) {
        const Stone* stone = left[i];
        if (bottom >= 0 && stone->bottomConnection() != bottom) continue;
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
        const bool chained = chainsFrom(stone->topConnection(), left);
        left.insert(left.begin() + static_cast<std::ptrdiff_t>(i), stone);
        if (chained) return true;
    }
    return false;
}

// What the player met of the specials over the whole path.
struct SpecialsSeen {
    bool docked[5] = {};
    std::set<std::string> labels;
    bool labelled[5] = {};
    unsigned used[5] = {};
    unsigned hammerSmashes = 0;
    unsigned bombBlasts = 0;
    unsigned wideBlasts = 0;
    unsigned lightningStrikes = 0;
    std::vector<float> toucanCrossings;
    std::vector<float> mermaidCrossings;
    unsigned chains = 0;
    bool bombDrawn = false;
    bool toucanDrawn = false;
    unsigned mustUseSpecial = 0;
    unsigned fullDock = 0;
};

class ShippedLevelsTest : public minigame_testing::RoadFixture {
protected:
    void SetUp() override {
        stoneStacker::registerEngine();
        registerParticleSystemAssets();
        // The effects draw their particle systems, as in the program.
        installRunningParticleSystems();
        RoadFixture::SetUp();
        if (HasFatalFailure()) return;
        {
            testing_support::CaptureStream quiet;
            user::UserManager& users = user::UserManager::instance();
            users.addProfile(String(u"Stacker"));
            users.loadProfile(String(u"Stacker"));
        }
        player = user::UserManager::currentProfile();
        ASSERT_NE(player, nullptr);
        // The games whose keys come with a new player are shown on the map
        // already, so that it reveals none and takes clicks at once.
        for (const char16_t* game : {u"cascade", u"cocoBowl", u"fishSwap", u"iceCreamParlour", u"pirates",
                                     u"pufferPopper", u"stoneStacker", u"waterWords"})
            player->setGameRevealed(Symbol(game), true);
        platform::setMessageBoxSink([this](std::u16string_view, std::u16string_view body, platform::MessageBoxButtons) {
            boxes.push_back(String(std::u16string(body).c_str()).toUtf8());
            return platform::MESSAGE_BOX_OK;
        });
        seed(1);
    }
    void TearDown() override {
        game::unregisterGameEngine(Symbol(u"stoneStacker"));
        RoadFixture::TearDown();
        video::installEffect3DParticles(nullptr);
        game::installParticleSystemServices(nullptr);
    }
    static void seed(unsigned value) {
        math::seedRandom(value);
        platform::seedRuntimeRandom(value);
    }
    void afterFrame() override {
        ++updates;
        watchTheMonkey();
    }
    // While the monkey places a stone, the stone is in its hand over the
    // tower's top, on its way down to where the tower takes it; while the
    // tower is low the monkey is in the window.
    void watchTheMonkey() {
        stoneStacker::StoneStacker* current = stoneStacker::currentEngine();
        Level* level = current ? current->stackingLevel() : nullptr;
        if (!level || !level->tower()) return;
        const stoneStacker::TowerBuilder& builder = level->builder();
        if (builder.state() != stoneStacker::TowerBuilder::PLACING || builder.held().empty()) return;
        const unsigned count = level->tower()->stoneCount();
        const Vector3D held = builder.held().front()->position();
        const Vector3D lands = level->stoneTargetPosition(static_cast<int>(count));
        ++placing.frames;
        if (std::fabs(held.x - lands.x) > 1.0f || held.y < lands.y - 1.0f || held.y > lands.y + 33.0f)
            ++placing.outOfHand;
        const Vector2D monkey = level->camera()->project(builder.position());
        if (count < 5 && (monkey.x < 0.0f || monkey.x > 800.0f || monkey.y < 0.0f || monkey.y > 600.0f))
            ++placing.outOfSight;
    }

    // ---- the way to a level ------------------------------------------------------------------------

    // From the world map to level `index` of the path (open, and the player
    // may play the levels up to it); the engine, or null.
    stoneStacker::StoneStacker* playLevel(unsigned index, Symbol pathName) {
        player->setPathLocked(Symbol(u"stoneStacker"), pathName, false);
        player->setLevelsAvailable(Symbol(u"stoneStacker"), pathName, index + 1);
        screen::ScreenManager::instance()->switchTo(Symbol(u"map"));
        frames(5);
        click(STACKER_BUTTON);
        frames(40);
        EXPECT_EQ(currentScreen(), "gameMap");
        engine = stoneStacker::currentEngine();
        if (!engine) return nullptr;
        auto* levels = dynamic_cast<GUI::Map*>(widget(u"stoneStackerMap", u"levels"));
        if (!levels) return nullptr;
        const GUI::MapPath* shown = nullptr;
        for (unsigned p = 0; p < levels->pathCount(); ++p)
            if (levels->path(p)->pathName() == pathName) shown = levels->path(p);
        if (!shown) return nullptr;
        // A level the map has not chosen yet takes a first click to choose it.
        for (int tries = 0; tries < 2 && currentScreen() != "game"; ++tries) {
            click(pointOf(*levels, shown->levelPosition(index)));
            frames(2);
        }
        EXPECT_EQ(currentScreen(), "game");
        EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_PLAY);
        return engine;
    }

    // ---- the mouse ---------------------------------------------------------------------------------------

    void moveTo(const Vector2D& at) {
        framework::Input::instance()->mouseMoved(pixel(at), math::Point(0, 0));
        frames(1);
    }
    void clickAt(const Vector2D& at) { click(pixel(at)); }
    static Vector2D middleOf(Level& level, const Stone& stone) {
        Vector3D middle = stone.position();
        middle.y += stone.size().y / 2.0f;
        return level.camera()->project(middle);
    }

    // ---- a stacking level ------------------------------------------------------------------------------

    bool playing(const Level& level) const {
        return engine->state() == minigame::MinigameEngine::STATE_PLAY && level.state() == Level::PLAYING;
    }
    // Nothing moves that the player waits for: the monkey idle with empty
    // hands, no stone flying home, no special at work, the towers in place
    // and no marble rolling in or dropping into the trough (past the
    // tortoise, where a click would take the marble).
    static bool settled(Level& level) {
        for (const Stone* stone : level.stones())
            if (stone->state() == Stone::FLYING_TO_TABLEAU) return false;
        const SpecialAgent* attached = level.activeAgent();
        if (attached && attached->state() != SpecialAgent::ATTACHED) return false;
        if (level.hasAgents() || !level.builder().isIdle() || level.builder().holdsStone()) return false;
        if (level.tower() && level.tower()->state() != stoneStacker::Tower::AT_BUILD) return false;
        if (level.nextTower() && level.nextTower()->state() != stoneStacker::Tower::WAITING) return false;
        if (!level.leavingTowers().empty()) return false;
        // A marble that has come into the trough has landed on its floor or slopes.
        for (unsigned i = 0; i < level.dock().count(); ++i)
            if (level.dock().special(i).state() != Special::DOCKED || !level.dock().special(i).touchedWall())
                return false;
        return true;
    }
    bool settle(Level& level) {
        frames(1);
        for (unsigned i = 0; i < 600 && playing(level) && !settled(level); ++i) frames(1);
        return !playing(level) || settled(level);
    }
    std::vector<Stone*> revealed(const Level& level) const {
        std::vector<Stone*> found;
        for (Stone* stone : level.stones())
            if (stone->state() == Stone::REVEALED) found.push_back(stone);
        return found;
    }

    void playStacking(Level& level, const std::string& file);
    void layoutClearOfTheInset(Level& level);
    void lookAtNewMarbles(Level& level);
    void useAttached(Level& level, SpecialAgent& agent);
    void useMarble(Level& level, Special& marble);
    void clickTheTortoise(Level& level);
    Special* marbleToUse(Level& level) const;

    // ---- the river ------------------------------------------------------------------------------------------

    void playRiver(ChallengeLevel& level);

    // Everything the agent or the dock draws, on the drawing canvas.
    template <typename Drawn>
    unsigned quadsOf(Drawn& drawn, const char* texture = nullptr) {
        drawing.batches.clear();
        drawn.render(drawing);
        unsigned quads = 0;
        for (const auto& batch : drawing.drawnBatches())
            for (std::size_t i = 0; i + 3 < batch.vertices.size(); i += 4)
                if (!texture || sceneitems_testing::quadPicture(batch, i) == texture) ++quads;
        drawing.batches.clear();
        return quads;
    }

    user::Profile* player = nullptr;
    stoneStacker::StoneStacker* engine = nullptr;
    std::vector<std::string> boxes;
    unsigned updates = 0;
    SpecialsSeen seen;
    struct Placing {
        unsigned frames = 0;
        unsigned outOfHand = 0;
        unsigned outOfSight = 0;
    } placing;
    sceneitems_testing::DrawingCanvas drawing;
    std::string summary;
};

// ---- stacking levels ----------------------------------------------------------------------------------

void ShippedLevelsTest::layoutClearOfTheInset(Level& level) {
    video::Camera& camera = *level.camera();
    for (const Stone* stone : level.stones()) {
        const math::Rectangle bounds = stone->screenRectangle(camera, 1.0f);
        EXPECT_FALSE(overlaps(bounds, INSET_FRAME))
            << "stone " << stone->index() << " at " << bounds.m_x << ", " << bounds.m_y;
    }
    // The tortoise that waits at the entrance, by its skeleton's bounds.
    stoneStacker::Tower* next = level.nextTower();
    ASSERT_NE(next, nullptr);
    stoneStacker::Character& tortoise = next->carrier();
    animation::Skeleton* skeleton = db()->skeletonManager()->skeleton(tortoise.skeletonName());
    ASSERT_NE(skeleton, nullptr);
    const math::Rectangle hint = skeleton->boundsHint();
    const float s = tortoise.scale();
    ASSERT_GT(s, 0.0f);
    const Vector3D at = level.carrierEntrance();
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const float x : {hint.m_x, hint.m_x + hint.m_w})
        for (const float y : {hint.m_y, hint.m_y + hint.m_h})
            for (const float side : {1.0f, -1.0f}) {
                const Vector2D corner = camera.project(at + Vector3D(side * s * x, s * y, 0.0f));
                left = std::min(left, corner.x);
                right = std::max(right, corner.x);
                bottom = std::min(bottom, corner.y);
                top = std::max(top, corner.y);
            }
    EXPECT_FALSE(overlaps(math::Rectangle(left, bottom, right - left, top - bottom), INSET_FRAME))
        << "the tortoise at " << left << ", " << bottom;
}

Special* ShippedLevelsTest::marbleToUse(Level& level) const {
    Special* any = nullptr;
    for (unsigned i = 0; i < level.dock().count(); ++i) {
        Special& marble = level.dock().special(i);
        if (marble.state() != Special::DOCKED) continue;
        if (seen.used[marble.kind()] == 0) return &marble;
        if (!any) any = &marble;
    }
    return any;
}

void ShippedLevelsTest::lookAtNewMarbles(Level& level) {
    if (level.activeAgent()) return;
    for (unsigned i = 0; i < level.dock().count(); ++i) {
        Special& marble = level.dock().special(i);
        const int kind = marble.kind();
        ASSERT_TRUE(kind >= 0 && kind < 5);
        if (seen.labelled[kind] || marble.state() != Special::DOCKED) continue;
        seen.docked[kind] = true;
        const minigame::TutorialEvent* docked =
            engine->tutorial()->findEvent(named(std::string("specialDocked") + KIND_NAMES[kind]));
        ASSERT_NE(docked, nullptr) << KIND_NAMES[kind];
        EXPECT_GT(docked->count(), 0u) << KIND_NAMES[kind];
        // Its own hint, which says what a click on that kind does.
        EXPECT_EQ(docked->display(), docked->name());
        EXPECT_NE(engine->tutorial()->display(docked->display()), nullptr) << KIND_NAMES[kind];
        // The pointer over it: its label, the kind's own words.
        moveTo(marble.position());
        ASSERT_TRUE(marble.isHovered()) << KIND_NAMES[kind];
        const String words = engine->string(named(std::string("special") + KIND_NAMES[kind]));
        EXPECT_GT(words.numChars(), 0u) << KIND_NAMES[kind];
        seen.labels.insert(words.toUtf8());
        EXPECT_GT(quadsOf(level.dock(), "fontGlyphs"), 0u) << KIND_NAMES[kind];
        seen.labelled[kind] = true;
        moveTo(Vector2D(400.0f, 560.0f));
        return;
    }
}

void ShippedLevelsTest::useAttached(Level& level, SpecialAgent& agent) {
    const std::vector<Stone*> free = revealed(level);
    ASSERT_FALSE(free.empty());
    // A bomb's blast: its stone and every obscured or free stone within 96 of it.
    const auto blastAround = [&level](const Stone& centre) {
        std::set<StoneId> ids;
        for (const Stone* stone : level.stones())
            if ((stone->state() == Stone::OBSCURED || stone->state() == Stone::REVEALED) &&
                (stone->position() - centre.position()).length() <= 96.0f)
                ids.insert(idOf(*stone));
        return ids;
    };
    // The free stone with the most stones round it, so that a blast shows its reach.
    Stone* chosen = free.front();
    for (Stone* stone : free)
        if (blastAround(*stone).size() > blastAround(*chosen).size()) chosen = stone;
    Stone& target = *chosen;
    const StoneId targetId = idOf(target);
    moveTo(middleOf(level, target));
    ASSERT_EQ(agent.stoneUnder(), &target);
    const std::size_t before = level.stones().size();
    const std::set<StoneId> blasted = blastAround(target);
    const bool bomb = dynamic_cast<stoneStacker::SpecialAgentCocoBomb*>(&agent) != nullptr;
    if (bomb) {
        // The bomb's skeleton (its fuse's cord a box) and its fuse's sparks.
        frames(3);
        EXPECT_EQ(quadsOf(agent, "animalPartBox"), 1u) << "the fuse's cord";
        EXPECT_GT(quadsOf(agent, "animalPartDisc"), 5u) << "the coconut, its face and the sparks";
        seen.bombDrawn = true;
    }
    clickAt(middleOf(level, target));
    for (unsigned i = 0; i < 300 && level.activeAgent(); ++i) frames(1);
    ASSERT_EQ(level.activeAgent(), nullptr);
    const std::set<StoneId> left = idsOf(level.stones());
    if (bomb) {
        EXPECT_EQ(blasted.count(targetId), 1u);
        if (blasted.size() > 1) ++seen.wideBlasts;
        EXPECT_EQ(level.stones().size(), before - blasted.size());
        for (const StoneId& id : blasted) EXPECT_EQ(left.count(id), 0u);
        ++seen.bombBlasts;
    } else {
        EXPECT_EQ(level.stones().size(), before - 1);
        EXPECT_EQ(left.count(targetId), 0u);
        ++seen.hammerSmashes;
    }
}

void ShippedLevelsTest::useMarble(Level& level, Special& marble) {
    const int kind = marble.kind();
    ++seen.used[kind];
    const stoneStacker::TowerBuilder& builder = level.builder();
    const int towerTop = builder.height() != 0 && builder.topStone() ? builder.topStone()->topConnection() : -1;
    clickAt(marble.position());
    if (kind == 0 || kind == 1) {
        ASSERT_NE(level.activeAgent(), nullptr) << KIND_NAMES[kind];
        EXPECT_EQ(level.activeAgent()->state(), SpecialAgent::ATTACHED);
        return;
    }
    if (kind == 2) {
        // Every bolt at the tower top's connection; each stone struck keeps it.
        std::vector<std::pair<Vector2D, int>> bolts;
        for (const auto& agent : level.agents())
            if (auto* bolt = dynamic_cast<stoneStacker::SpecialAgentLightning*>(agent.get()))
                bolts.emplace_back(bolt->position(), bolt->connectionType());
        ASSERT_FALSE(bolts.empty());
        for (unsigned i = 0; i < 300 && level.hasAgents(); ++i) frames(1);
        ASSERT_FALSE(level.hasAgents());
        for (const auto& [at, type] : bolts) {
            if (towerTop >= 0) { EXPECT_EQ(type, towerTop); }
            const Stone* struck = level.pickStone(*level.camera(), at);
            ASSERT_NE(struck, nullptr);
            EXPECT_EQ(struck->topConnection(), type);
            EXPECT_EQ(struck->bottomConnection(), type);
            ++seen.lightningStrikes;
        }
        return;
    }
    // The toucan or the mermaid: its crossing, timed frame by frame.
    ASSERT_EQ(level.agents().size(), 1u);
    auto* flyer = dynamic_cast<stoneStacker::SpecialAgentFlyer*>(level.agents().front().get());
    ASSERT_NE(flyer, nullptr);
    float flying = 0.0f;
    for (unsigned i = 0; i < 300 && flyer->state() == SpecialAgent::ACTIVATING; ++i) {
        flying = flyer->stateTime();
        if (kind == 3 && !seen.toucanDrawn && flying > 1.0f) {
            // The toucan's skeleton (its tail a box), and its dust.
            EXPECT_EQ(quadsOf(*flyer, "animalPartBox"), 1u) << "the toucan's tail";
            EXPECT_GT(quadsOf(*flyer, "animalPartDisc"), 9u) << "the toucan and its dust";
            seen.toucanDrawn = true;
        }
        frames(1);
    }
    ASSERT_EQ(flyer->state(), SpecialAgent::ACTIVATED);
    (kind == 3 ? seen.toucanCrossings : seen.mermaidCrossings).push_back(flying + FRAME);
    for (unsigned i = 0; i < 300 && level.hasAgents(); ++i) frames(1);
    ASSERT_FALSE(level.hasAgents());
    // One stackable chain of the free stones, from the tower's top.
    std::vector<const Stone*> free;
    for (const Stone* stone : revealed(level)) free.push_back(stone);
    EXPECT_TRUE(chainsFrom(towerTop, free)) << free.size() << " free stones";
    ++seen.chains;
}

void ShippedLevelsTest::clickTheTortoise(Level& level) {
    stoneStacker::Tower* next = level.nextTower();
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->state(), stoneStacker::Tower::WAITING);
    // The middle of its shell above its feet, found as the level finds it.
    const Vector2D feet = level.camera()->project(next->position());
    float lowest = -1.0f, highest = -1.0f;
    for (float up = 2.0f; up < 120.0f; up += 2.0f)
        if (next->hitTest(*level.camera(), feet + Vector2D(0.0f, up))) {
            if (lowest < 0.0f) lowest = up;
            highest = up;
        } else if (lowest >= 0.0f) {
            break;
        }
    ASSERT_GE(lowest, 0.0f);
    const Vector2D shell = feet + Vector2D(0.0f, (lowest + highest) / 2.0f);
    const unsigned towers = level.towerCount();
    clickAt(shell);
    EXPECT_EQ(level.towerCount(), towers + 1) << "a new tower";
}

void ShippedLevelsTest::playStacking(Level& level, const std::string& file) {
    layoutClearOfTheInset(level);
    const std::size_t total = level.stones().size();
    unsigned stacked = 0, marbles = 0, towers = 0, filled = 0, noneFits = 0;
    for (unsigned turn = 0; turn < 1000 && playing(level); ++turn) {
        ASSERT_TRUE(settle(level)) << "turn " << turn;
        if (!playing(level)) break;
        lookAtNewMarbles(level);
        if (HasFatalFailure()) return;
        if (level.dock().count() == stoneStacker::SpecialDock::CAPACITY) ++filled;
        if (SpecialAgent* agent = level.activeAgent()) {
            useAttached(level, *agent);
            if (HasFatalFailure()) return;
            continue;
        }
        // The first marble of each kind is tried as soon as it lies in the trough.
        if (Special* marble = marbleToUse(level); marble && seen.used[marble->kind()] == 0) {
            useMarble(level, *marble);
            ++marbles;
            if (HasFatalFailure()) return;
            continue;
        }
        std::vector<Stone*> fitting;
        for (Stone* stone : revealed(level))
            if (level.builder().accepts(*stone)) fitting.push_back(stone);
        // On the pyramid a tower of six goes off early and the next one takes the rest.
        if (file == "level1.!" && !fitting.empty() && towers == 0 && level.tower() && level.tower()->stoneCount() == 6) {
            clickTheTortoise(level);
            ++towers;
            if (HasFatalFailure()) return;
            continue;
        }
        if (!fitting.empty()) {
            const std::size_t before = level.stones().size();
            clickAt(middleOf(level, *fitting.back()));
            ASSERT_EQ(level.stones().size(), before - 1) << "the stone goes to the monkey";
            ++stacked;
            continue;
        }
        ++noneFits;
        if (level.mustUseSpecial()) {
            // The frame drawn shows the arrow at the trough and sends the hint once.
            quadsOf(level);
            const minigame::TutorialEvent* hint = engine->tutorial()->findEvent(Symbol(u"mustUseSpecial"));
            ASSERT_NE(hint, nullptr);
            EXPECT_GT(hint->count(), 0u);
            ++seen.mustUseSpecial;
        }
        if (Special* marble = marbleToUse(level)) {
            useMarble(level, *marble);
            ++marbles;
        } else {
            clickTheTortoise(level);
            ++towers;
        }
        if (HasFatalFailure()) return;
    }
    for (unsigned i = 0; i < 600 && engine->state() == minigame::MinigameEngine::STATE_PLAY; ++i) frames(1);
    ASSERT_EQ(engine->state(), minigame::MinigameEngine::STATE_COMPLETE) << level.stones().size() << " stones left";
    EXPECT_TRUE(level.isComplete());
    EXPECT_TRUE(level.stones().empty()) << "every stone used";
    EXPECT_FALSE(level.builder().holdsStone());
    if (filled) ++seen.fullDock;
    summary += file + ": " + std::to_string(total) + " stones, " + std::to_string(stacked) + " stacked, " +
               std::to_string(marbles) + " marbles used, " + std::to_string(towers) + " towers started, none fitted " +
               std::to_string(noneFits) + " times" +
               (filled ? ", the trough full" : "") + "\n";
}

// ---- the river ------------------------------------------------------------------------------------------------

void ShippedLevelsTest::playRiver(ChallengeLevel& level) {
    stoneStacker::StoneSmasher& crab = level.smasher();
    stoneStacker::Stream& stream = level.stream();
    video::Camera& camera = *level.camera();
    unsigned swings = 0;
    for (unsigned frame = 0; frame < 3000 && engine->state() == minigame::MinigameEngine::STATE_PLAY; ++frame) {
        if (level.state() != ChallengeLevel::PLAYING) {
            frames(1);
            continue;
        }
        const Vector3D at = crab.position();
        const float reach = crab.radius() + 40.0f;
        // What drifts toward the crab: the nearest stone or barrel upstream to
        // aim at, the logs and the chest to keep clear of.
        const stoneStacker::StreamObject* prey = nullptr;
        float aimX = 0.0f;
        std::vector<std::pair<float, float>> blocked;
        for (unsigned i = 0; i < stream.objectCount(); ++i) {
            const stoneStacker::StreamObject* object = stream.object(i);
            if (!object->isFloating()) continue;
            const Vector3D p = object->position();
            const Vector3D e = object->extents();
            if (p.z > at.z + 40.0f || p.z < at.z - 600.0f) continue;
            const std::string type = object->typeName().toString().toUtf8();
            if (type == "stone" || type == "barrel") {
                if (!prey || p.z > prey->position().z) prey = object;
            } else if (type == "log" || type == "chest") {
                blocked.emplace_back(p.x - e.x - reach, p.x + e.x + reach);
            }
        }
        if (prey) aimX = prey->position().x;
        const float half = stream.width() / 2.0f - crab.radius();
        for (const auto& [from, to] : blocked)
            if (aimX > from && aimX < to) aimX = std::fabs(from + half) > std::fabs(half - to) ? from : to;
        aimX = std::clamp(aimX, -half, half);
        // Upstream of the crab, where the window still shows the water.
        const Vector3D aim(aimX, 0.0f, std::max(-stream.length() + 64.0f, -0.55f * stream.length()));
        framework::Input::instance()->mouseMoved(pixel(camera.project(aim)), math::Point(0, 0));
        if (prey && crab.isIdle()) {
            const Vector3D p = prey->position();
            const Vector3D ring = at + Vector3D(0.0f, 0.0f, -crab.radius() * 2.0f);
            if (std::fabs(p.x - ring.x) < 48.0f && p.z > ring.z - 140.0f && p.z < ring.z + 40.0f) {
                framework::Input::instance()->mouseButtonDown(pixel(camera.project(aim)), 1);
                frames(1);
                framework::Input::instance()->mouseButtonUp(pixel(camera.project(aim)), 1);
                ++swings;
            }
        }
        frames(1);
    }
    EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_COMPLETE)
        << "crab at " << crab.position().z << ", " << swings << " swings";
    EXPECT_TRUE(level.isComplete());
    summary += "level2.!: won with " + std::to_string(swings) + " swings\n";
}

// ---- the table ---------------------------------------------------------------------------------------------------

TEST_F(ShippedLevelsTest, EveryLevelOfThePathIsWonAndEverySpecialIsSeenAtWork) {
    const auto started = std::chrono::steady_clock::now();
    const minigame::GameData* data = minigame::GameData::find(Symbol(u"stoneStacker"));
    const Symbol main(u"main"), lagoon(u"lagoon");
    ASSERT_NE(data->path(main), nullptr);
    ASSERT_EQ(data->path(main)->levelCount(), 5u);
    ASSERT_NE(data->path(lagoon), nullptr);
    ASSERT_EQ(data->path(lagoon)->levelCount(), 3u);
    testing_support::CaptureStream log;
    // The particle systems of the specials are the data's own.
    for (const char16_t* name : {u"cocoBombFuse2", u"toucanMagicDust", u"mermaidMagicDust"}) {
        ASSERT_TRUE(db()->particleSystemFactory()->exists(Symbol(name))) << String(name).toUtf8() << loadLog;
        EXPECT_GT(db()->particleSystemFactory()->particleSystemDefinition(Symbol(name))->emitterCount(), 0u);
    }
    // The river under a second seed after the path, then the lagoon's heaps.
    struct Play {
        Symbol path;
        unsigned index, seed;
    };
    const std::vector<Play> plays = {{main, 0, 1},   {main, 1, 1},   {main, 2, 1},   {main, 3, 1},  {main, 4, 1},
                                     {main, 2, 2},   {lagoon, 0, 1}, {lagoon, 1, 1}, {lagoon, 2, 1}};
    for (const auto& [pathName, index, seedValue] : plays) {
        const std::string file = data->path(pathName)->levelEntry(index)->file().toUtf8();
        SCOPED_TRACE(file + " seed " + std::to_string(seedValue));
        seed(seedValue);
        ASSERT_NE(playLevel(index, pathName), nullptr) << log.text();
        EXPECT_NE(engine->loadedLevelFilename().toUtf8().find(file), std::string::npos);
        if (ChallengeLevel* river = engine->challengeLevel()) {
            playRiver(*river);
        } else {
            ASSERT_NE(engine->stackingLevel(), nullptr);
            playStacking(*engine->stackingLevel(), file);
        }
        if (HasFatalFailure()) return;
        frames(5);
        engine->end();
        frames(5);
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%sthe paths' levels and the river again: %u frames in %.1f s\n", summary.c_str(), updates, seconds);

    // Each kind docked, was labelled, and did its work.
    for (int kind = 0; kind < 5; ++kind) {
        EXPECT_TRUE(seen.docked[kind]) << KIND_NAMES[kind];
        EXPECT_TRUE(seen.labelled[kind]) << KIND_NAMES[kind];
        EXPECT_GT(seen.used[kind], 0u) << KIND_NAMES[kind];
    }
    EXPECT_EQ(seen.labels.size(), 5u) << "a label of its own for each kind";
    EXPECT_GT(seen.hammerSmashes, 0u);
    EXPECT_GT(seen.bombBlasts, 0u);
    EXPECT_GT(seen.wideBlasts, 0u) << "no bomb took more than its own stone";
    EXPECT_GT(seen.lightningStrikes, 0u);
    ASSERT_FALSE(seen.toucanCrossings.empty());
    ASSERT_FALSE(seen.mermaidCrossings.empty());
    for (float crossing : seen.toucanCrossings) EXPECT_NEAR(crossing, 3.0f, FRAME);
    for (float crossing : seen.mermaidCrossings) EXPECT_NEAR(crossing, 4.0f, FRAME);
    EXPECT_GT(placing.frames, 0u);
    EXPECT_EQ(placing.outOfHand, 0u) << "of " << placing.frames << " frames of placing";
    EXPECT_EQ(placing.outOfSight, 0u) << "of " << placing.frames << " frames of placing";
    EXPECT_TRUE(seen.bombDrawn);
    EXPECT_TRUE(seen.toucanDrawn);
    EXPECT_GT(seen.mustUseSpecial, 0u) << "no free stone fitted while marbles lay in the trough";
    EXPECT_GT(seen.fullDock, 0u) << "the trough never filled";

    const std::string text = log.text();
    // The content check reads every level of the paths without a word (but
    // the file of each, its compiled form).
    std::string validated;
    {
        testing_support::CaptureStream validating;
        engine->validate();
        validated = validating.text();
    }
    EXPECT_EQ(testing_support::countOf(validated, "  level: "), 8u) << validated;
    EXPECT_EQ(testing_support::countOf(validated, "loading binary: "), 8u) << validated;
    EXPECT_EQ(testing_support::countOf(validated, "\n"), 16u) << validated;

    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(testing_support::joinedProblems(testing_support::problemLines(text)), "");
    for (const char* fault : {"WARNING", "has no text", "no procedure", "stack underflow"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
}

}  // namespace stonestacker_data_testing
