// The raft and cannon minigame on its data, as the game loads it, played
// along its whole path by a scripted player: from the world map's raft button
// to the level map, each of the seven levels in path order through the
// level's own input, and back to the level map through the level-complete
// page. In the battle the player holds the left button on where the nearest
// floating barrel or targetable ship will be (on a dolphins level, the
// nearest surfaced dolphin), clicking the tutorial's displays away; in the
// build it drags the tray's pieces, turned, to where the raft takes them,
// reaching for the pickups first. Each level is
// complete, its raft saved under its number and loaded by the next (the first
// and last level of a stage start afresh); the cannons the pickups grant
// stand on the next level. On the way the play collects what came about: the
// kinds of ship set and of mover seen, and the abilities in play. Nothing on
// the way is missing from data/.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Pirates/source/Ammo.h"
#include "Pirates/source/AmmoBarrel.h"
#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/AmmoPile.h"
#include "Pirates/source/BuildPickup.h"
#include "Pirates/source/Piece.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/PiratesSavedRaft.h"
#include "Pirates/source/RaftBuilder.h"
#include "Pirates/source/RaftCannon.h"
#include "Pirates/source/Ship.h"
#include "Pirates/source/ShipDefinition.h"
#include "Pirates/source/ShipMover.h"
#include "Pirates/source/ShipSet.h"
#include "Pirates/source/TileFloor.h"
#include "audio/Soundscape.h"
#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "game/GameEngines.h"
#include "gui/game/Map.h"
#include "math/Random.h"
#include "minigame/RoadFixture.h"
#include "minigame/Tutorial.h"
#include "particleSystem/DropAssets.h"
#include "particleSystem/ParticleSystemAssets.h"
#include "support/LogProblems.h"
#include "text/FormattedDropText.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/VideoTesting.h"

namespace pirates_path_testing {

using pirates::Level;
using pirates::Ship;
using pirates::ShipSet;

constexpr float STEP = 0.033f;
constexpr unsigned LEVELS = 7;

// The raft button of the world map (config/pages.!).
const math::Point RAFT_BUTTON(220, 60);

// What the play saw over the seven levels.
struct Seen {
    std::set<std::string> setKinds;
    std::set<std::string> moverKinds;
    bool barrelGrabbed = false;
    bool pileFired = false;
    bool ammoTab = false;
    bool fireLit = false;
    bool fireAtABuild = false;
    bool frozen = false;
    bool thawed = false;
    bool hatDropped = false;
    bool fireShots = false;
    bool setSpawned = false;
    bool duckLineRammed = false;
    bool sharkBit = false;
    bool meteorFell = false;
    bool tugTowed = false;
};

std::string setKind(const ShipSet& set) {
    using namespace pirates;
    if (dynamic_cast<const ShipSetTutorial*>(&set)) return "tutorial";
    if (dynamic_cast<const ShipSetSingle*>(&set)) return "single";
    if (dynamic_cast<const ShipSetHat*>(&set)) return "hat";
    if (dynamic_cast<const ShipSetFirepede*>(&set)) return "firepede";
    if (dynamic_cast<const ShipSetPiranhas*>(&set)) return "piranhas";
    if (dynamic_cast<const ShipSetShark*>(&set)) return "shark";
    if (dynamic_cast<const ShipSetDolphins*>(&set)) return "dolphins";
    if (dynamic_cast<const ShipSetMeteors*>(&set)) return "meteors";
    if (dynamic_cast<const ShipSetTug*>(&set)) return "tug";
    if (dynamic_cast<const ShipSetDuckLine*>(&set)) return "duckLine";
    return "unknown";
}

std::string moverKind(const pirates::ShipMover* mover) {
    using namespace pirates;
    if (!mover) return "none";
    // The pace mover is a kind of meander: asked first.
    if (dynamic_cast<const ShipMoverPace*>(mover)) return "pace";
    if (dynamic_cast<const ShipMoverMeander*>(mover)) return "meander";
    if (dynamic_cast<const ShipMoverCross*>(mover)) return "cross";
    if (dynamic_cast<const ShipMoverEnter*>(mover)) return "enter";
    if (dynamic_cast<const ShipMoverHat*>(mover)) return "hat";
    if (dynamic_cast<const ShipMoverMeteor*>(mover)) return "meteor";
    if (dynamic_cast<const ShipMoverPiranha*>(mover)) return "piranha";
    if (dynamic_cast<const ShipMoverRam*>(mover)) return "ram";
    if (dynamic_cast<const ShipMoverShark*>(mover)) return "shark";
    if (dynamic_cast<const ShipMoverStill*>(mover)) return "still";
    if (dynamic_cast<const ShipMoverSub*>(mover)) return "sub";
    if (dynamic_cast<const ShipMoverDrop*>(mover)) return "drop";
    if (dynamic_cast<const ShipMoverFirepede*>(mover)) return "firepede";
    if (dynamic_cast<const ShipMoverDolphin*>(mover)) return "dolphin";
    return "unknown";
}

bool named(const Ship& ship, const char16_t* name) { return ship.definition()->name() == Symbol(name); }

// A dolphin that takes a fish now: up from the deep, waiting or leaving sad.
bool isFeedable(const Ship& ship) {
    const auto* mover = dynamic_cast<const pirates::ShipMoverDolphin*>(ship.mover());
    if (!mover) return false;
    const std::int32_t phase = mover->phase();
    return (phase == pirates::ShipMoverDolphin::ARRIVE || phase == pirates::ShipMoverDolphin::WAIT ||
            phase == pirates::ShipMoverDolphin::LEAVE_SAD) &&
           ship.worldPosition().y > -10.0f;
}

class PathPlayTest : public minigame_testing::RoadFixture {
protected:
    void SetUp() override {
        pirates::registerEngine();
        registerParticleSystemAssets();
        registerDropAssets();
        text::installDropTextMaker();
        RoadFixture::SetUp();
        if (HasFatalFailure()) return;
        player = newRevealingPlayer(u"Raftsman", Symbol(u"pirates"));
        ASSERT_NE(player, nullptr);
        // No ambient soundscape: its sounds come and go with the audio
        // device, and each draws on the generator the play shares.
        audio::SoundscapeManager::instance()->clear();
        math::seedRandom(140);
    }
    void TearDown() override {
        game::unregisterGameEngine(Symbol(u"pirates"));
        RoadFixture::TearDown();
        ::installDropTextMaker(nullptr);
    }

    pirates::Pirates* engine() const { return pirates::currentEngine(); }
    Level* level() const { return engine() ? engine()->level() : nullptr; }

    // ---- input: the level's own handleEvent through the engine -----------------------------------
    void mouseAtWindow(const math::Vector2D& at) {
        framework::Input::instance()->setMousePosition(
            math::Point(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))));
    }
    void mouseOver(const math::Vector3D& world) { mouseAtWindow(level()->camera()->project(world)); }
    bool send(std::int32_t kind, std::int32_t button) {
        const math::Vector2D at = framework::Input::instance()->cursorPosition();
        const std::int32_t buttons = kind == framework::Event::MOUSE_BUTTON_UP || kind == framework::Event::MOUSE_MOTION
                                         ? 0
                                         : button;
        framework::Event event(kind, math::Point(static_cast<int>(at.x), static_cast<int>(at.y)), buttons);
        event.setButton(button);
        return engine()->handleEvent(event);
    }
    bool tutorialShows() const { return engine()->tutorial() && engine()->tutorial()->current(); }
    // A click where nothing lies closes the display shown.
    void clickDisplayAway() {
        mouseAtWindow(math::Vector2D(400.0f, 300.0f));
        send(framework::Event::MOUSE_BUTTON_DOWN, framework::MOUSE_BUTTON_LEFT);
        send(framework::Event::MOUSE_BUTTON_UP, framework::MOUSE_BUTTON_LEFT);
        pressed = false;
    }
    // The displays shown, each read a moment and clicked away.
    void closeDisplays() {
        for (unsigned i = 0; i < 20 && tutorialShows(); ++i) {
            frames(10);
            clickDisplayAway();
        }
    }

    // ---- what the play sees, every frame ---------------------------------------------------------
    void look(Seen& seen) {
        Level& playing = *level();
        pirates::Raft& raft = *playing.raft();
        for (unsigned s = 0; s < playing.shipSetCount(); ++s) {
            const ShipSet& set = *playing.shipSet(s);
            const std::string kind = setKind(set);
            seen.setKinds.insert(kind);
            seen.setSpawned = seen.setSpawned || kind == "hat" || kind == "firepede";
            for (unsigned i = 0; i < set.shipCount(); ++i) {
                const Ship& ship = *set.ship(i);
                seen.moverKinds.insert(moverKind(ship.mover()));
                seen.hatDropped = seen.hatDropped || (named(ship, u"hat") && ship.state() == pirates::STATE_DROP);
                seen.duckLineRammed = seen.duckLineRammed || ((named(ship, u"duck") || named(ship, u"duckHeavy")) &&
                                                              ship.state() == pirates::STATE_RAM);
                // Meteors come in 200 units up.
                seen.meteorFell = seen.meteorFell || (named(ship, u"meteor") && ship.worldPosition().y < 100.0f);
            }
            if (const auto* tug = dynamic_cast<const pirates::ShipSetTug*>(&set); tug && tug->tug() &&
                                                                              tug->attachedFloats() > 0 &&
                                                                              tug->floatCount() > 0) {
                const math::Vector3D at = tug->tug()->worldPosition();
                const math::Vector3D towed = tug->floatAt(0)->worldPosition();
                if (!tugStart) tugStart = std::make_unique<std::pair<math::Vector3D, math::Vector3D>>(at, towed);
                const bool moved = (at - tugStart->first).length() > 30.0f && (towed - tugStart->second).length() > 30.0f;
                seen.tugTowed = seen.tugTowed || (moved && (at - towed).length() < 60.0f);
            }
        }
        for (unsigned i = 0; i < playing.playerShotCount(); ++i)
            seen.fireShots = seen.fireShots || playing.playerShot(i)->definition()->name == Symbol(u"fire");
        unsigned packets = 0;
        for (unsigned i = 0; i < raft.ammoPileCount(); ++i) packets += raft.ammoPile(i)->count();
        if (packets > packetsBefore) seen.barrelGrabbed = true;
        if (seen.barrelGrabbed && packets < packetsBefore && playing.phase() == Level::PHASE_BATTLE) seen.pileFired = true;
        packetsBefore = packets;
        seen.ammoTab = seen.ammoTab || playing.ammoMeter().tabCount() > 0;
        seen.frozen = seen.frozen || raft.isFrozen();
        seen.thawed = seen.thawed || (seen.frozen && !raft.isFrozen());
        const unsigned burning = burningTiles(raft);
        seen.fireLit = seen.fireLit || burning > 0;
        const unsigned tiles = tileCount(raft);
        if (sharkBiting(playing) && tiles < tilesBefore) seen.sharkBit = true;
        tilesBefore = tiles;
    }
    static unsigned burningTiles(const pirates::Raft& raft) {
        unsigned burning = 0;
        for (std::uint32_t x = 0; x < raft.gridSize().x; ++x)
            for (std::uint32_t y = 0; y < raft.gridSize().y; ++y)
                burning += raft.hasTile(x, y) && raft.tile(x, y)->isBurning() ? 1u : 0u;
        return burning;
    }
    static unsigned tileCount(const pirates::Raft& raft) {
        unsigned tiles = 0;
        for (std::uint32_t x = 0; x < raft.gridSize().x; ++x)
            for (std::uint32_t y = 0; y < raft.gridSize().y; ++y) tiles += raft.hasTile(x, y) ? 1u : 0u;
        return tiles;
    }
    static bool sharkBiting(Level& playing) {
        for (unsigned s = 0; s < playing.shipSetCount(); ++s)
            for (unsigned i = 0; i < playing.shipSet(s)->shipCount(); ++i)
                if (const auto* shark = dynamic_cast<const pirates::ShipMoverShark*>(playing.shipSet(s)->ship(i)->mover());
                    shark && shark->phase() == pirates::ShipMoverShark::BITE)
                    return true;
        return false;
    }

    // ---- the battle --------------------------------------------------------------------------------
    // Where the player points: a grown barrel while the raft has little
    // ammunition, else on a dolphins level a dolphin that takes a fish, else
    // the targetable ship nearest the raft; ahead of it by its motion over
    // the shot's flight.
    bool aimPoint(math::Vector3D& at) {
        Level& playing = *level();
        const bool dolphins = playing.levelDefinition().winCondition() == pirates::LevelDefinition::WIN_DOLPHINS;
        const Ship* best = nullptr;
        float nearest = 1.0e9f;
        for (unsigned s = 0; s < playing.shipSetCount(); ++s)
            for (unsigned i = 0; i < playing.shipSet(s)->shipCount(); ++i) {
                const Ship& ship = *playing.shipSet(s)->ship(i);
                if (!ship.isTargetable() || ship.worldPosition().z > 0.0f) continue;
                if (dolphins != named(ship, u"dolphin")) continue;
                if (dolphins && !isFeedable(ship)) continue;
                const float distance = ship.worldPosition().length();
                if (distance < nearest) {
                    nearest = distance;
                    best = &ship;
                }
            }
        if (!dolphins && playing.raft()->ammoPileCount() < 2)
            for (unsigned i = 0; i < playing.ammoBarrelCount(); ++i)
                if (playing.ammoBarrel(i)->isGrabbable()) {
                    at = playing.ammoBarrel(i)->worldPosition();
                    return true;
                }
        if (!best) return false;
        at = best->worldPosition();
        // (A ship made where one just went may take its place in the list:
        // a lead of more than a ship's speed is none.)
        const auto last = lastPositions.find(best);
        if (last != lastPositions.end()) {
            const math::Vector3D velocity = math::scaled(at - last->second, 1.0f / STEP);
            if (velocity.length() < 200.0f) at += math::scaled(velocity, at.length() / 160.0f);
        }
        return true;
    }
    void battleFrame() {
        Level& playing = *level();
        if (tutorialShows()) {
            if (++displayFrames % 10 == 0) clickDisplayAway();
        } else {
            displayFrames = 0;
            math::Vector3D at;
            if (aimPoint(at)) {
                mouseOver(at);
                send(pressed ? framework::Event::MOUSE_BUTTON_HELD : framework::Event::MOUSE_BUTTON_DOWN,
                     framework::MOUSE_BUTTON_LEFT);
                pressed = true;
            }
        }
        lastPositions.clear();
        for (unsigned s = 0; s < playing.shipSetCount(); ++s)
            for (unsigned i = 0; i < playing.shipSet(s)->shipCount(); ++i)
                lastPositions[playing.shipSet(s)->ship(i)] = playing.shipSet(s)->ship(i)->worldPosition();
    }

    // ---- the build ---------------------------------------------------------------------------------
    struct Placement {
        bool found = false;
        float score = -1.0e9f;
        unsigned shape = 0;
        math::Vector3D point;
    };
    // The cells under the held piece's tiles.
    std::vector<math::GridAddress> heldCells() {
        std::vector<math::GridAddress> cells;
        const pirates::Piece& held = *level()->raftBuilder()->heldPiece();
        for (unsigned i = 0; i < held.tileCount(); ++i) {
            math::GridAddress cell;
            if (level()->levelDefinition().addressUnder(held.tile(i)->worldPosition(), cell)) cells.push_back(cell);
        }
        return cells;
    }
    // Covering a pickup counts most, then coming near a cannon's or the extra
    // pieces' pickup, then filling the raft's gaps (cells with raft on more
    // sides: whole squares of four hold barrels).
    float placementScore(const std::vector<math::GridAddress>& cells) {
        const pirates::RaftBuilder& builder = *level()->raftBuilder();
        const pirates::Raft& raft = *level()->raft();
        float score = 0.0f;
        float closest = -1.0f;
        for (unsigned p = 0; p < builder.pickupCount(); ++p) {
            const pirates::BuildPickup& pickup = *builder.pickup(p);
            const bool large = pickup.cellCount() > 1;
            for (unsigned c = 0; c < pickup.cellCount(); ++c) {
                std::int64_t px = 0, py = 0;
                pickup.cell(c, px, py);
                for (const math::GridAddress& cell : cells) {
                    if (cell.x == px && cell.y == py) score += large ? 1000.0f : 500.0f;
                    if (!large) continue;
                    const float dx = static_cast<float>(cell.x) - static_cast<float>(px);
                    const float dy = static_cast<float>(cell.y) - static_cast<float>(py);
                    const float distance = std::sqrt(dx * dx + dy * dy);
                    if (closest < 0.0f || distance < closest) closest = distance;
                }
            }
        }
        if (closest >= 0.0f) score -= 20.0f * closest;
        for (const math::GridAddress& cell : cells)
            for (unsigned direction = 0; direction < 4; ++direction) {
                math::GridAddress next;
                if (raft.neighbour(cell, direction, next) && raft.hasTile(next.x, next.y)) score += 1.0f;
            }
        return score;
    }
    void settle() { frames(6); }
    // Over the build area in steps of half a cell (a piece's middle may lie
    // between cells), in each of the held piece's orientations.
    Placement findPlacement() {
        Level& playing = *level();
        pirates::RaftBuilder& builder = *playing.raftBuilder();
        const pirates::LevelDefinition& definition = playing.levelDefinition();
        const math::GridAddress size = definition.gridSize();
        const float half = pirates::LevelDefinition::CELL_SIZE / 2.0f;
        Placement best;
        const unsigned shapes = builder.heldPiece()->layout()->shapeCount();
        for (unsigned turn = 0; turn < shapes; ++turn) {
            if (turn > 0) {
                send(framework::Event::MOUSE_BUTTON_DOWN, framework::MOUSE_BUTTON_RIGHT);
                settle();
                if (!builder.heldPiece()) return best;
            }
            for (std::uint32_t c = 0; c < 2 * size.x; ++c)
                for (std::uint32_t r = 0; r < 2 * size.y; ++r) {
                    const math::Vector3D over =
                        definition.positionOf(c / 2, r / 2) + math::Vector3D(half * (c % 2), 0.0f, -half * (r % 2));
                    mouseOver(over);
                    send(framework::Event::MOUSE_MOTION, 0);
                    if (!playing.raft()->canPlacePiece(*builder.heldPiece())) continue;
                    const float score = placementScore(heldCells());
                    if (best.found && score <= best.score) continue;
                    best.found = true;
                    best.score = score;
                    best.shape = builder.heldPiece()->shapeIndex();
                    best.point = over;
                }
        }
        return best;
    }
    // One of the tray's pieces placed, or every one tried; whether one was.
    bool placeAPiece() {
        Level& playing = *level();
        pirates::RaftBuilder& builder = *playing.raftBuilder();
        for (unsigned i = 0; i < builder.trayPieceCount(); ++i) {
            closeDisplays();
            const unsigned before = builder.trayPieceCount();
            if (!builder.pieceFits(*builder.trayPiece(i))) continue;
            mouseOver(builder.trayPiece(i)->tile(0)->worldPosition());
            send(framework::Event::MOUSE_MOTION, 0);
            send(framework::Event::MOUSE_BUTTON_DOWN, framework::MOUSE_BUTTON_LEFT);
            if (!builder.heldPiece()) continue;
            settle();
            const Placement placement = findPlacement();
            if (!builder.heldPiece()) return true;
            if (placement.found) {
                for (unsigned turns = 0; turns < 4 && builder.heldPiece()->shapeIndex() != placement.shape; ++turns) {
                    send(framework::Event::MOUSE_BUTTON_DOWN, framework::MOUSE_BUTTON_RIGHT);
                    settle();
                }
                mouseOver(placement.point);
                send(framework::Event::MOUSE_MOTION, 0);
                send(framework::Event::MOUSE_BUTTON_UP, framework::MOUSE_BUTTON_LEFT);
                if (!builder.heldPiece()) return true;
            }
            // Nowhere for it now: let go far from the build area, back to the tray.
            mouseOver(math::Vector3D(0.0f, 0.0f, 2000.0f));
            send(framework::Event::MOUSE_MOTION, 0);
            send(framework::Event::MOUSE_BUTTON_DOWN, framework::MOUSE_BUTTON_LEFT);
            EXPECT_EQ(builder.trayPieceCount(), before) << "a piece that fits nowhere goes back to the tray";
        }
        return false;
    }

    // ---- a level -----------------------------------------------------------------------------------
    // The level is played from its start on the screen "game" until it is
    // complete (or the time is up); what it saw goes into `seen`.
    void playLevel(unsigned number, Seen& seen) {
        pressed = false;
        tugStart.reset();
        packetsBefore = 0;
        tilesBefore = tileCount(*level()->raft());
        float battle = 0.0f;
        for (; battle < 400.0f && level()->phase() == Level::PHASE_BATTLE; battle += STEP) {
            battleFrame();
            frames(1);
            if (level()) look(seen);
        }
        ASSERT_NE(level()->phase(), Level::PHASE_FAILED) << "level " << number << " failed after " << battle << " s";
        if (level()->phase() == Level::PHASE_COMPLETE) return;
        ASSERT_EQ(level()->phase(), Level::PHASE_DIVE) << "level " << number << " after " << battle << " s";
        while (level()->phase() == Level::PHASE_DIVE) {
            frames(1);
            look(seen);
        }
        ASSERT_EQ(level()->phase(), Level::PHASE_BUILD) << number;
        // No fire burns on into the build.
        look(seen);
        seen.fireAtABuild =
            seen.fireAtABuild || burningTiles(*level()->raft()) > 0 || level()->raft()->looseFireCount() > 0;
        pirates::RaftBuilder& builder = *level()->raftBuilder();
        frames(45);   // the tray's pieces come in
        // The hint line's white glyphs, in the game's font.
        video_testing::RecordingCanvas hint;
        builder.renderHint(hint);
        hint.flushBatch();
        for (const auto& batch : hint.batches)
            for (const auto& vertex : batch.vertices)
                if (vertex.color == 0xFFFFFFFFu) hintGlyphs.push_back(vertex.x);
        unsigned idle = 0;
        while (level()->phase() == Level::PHASE_BUILD && builder.state() == pirates::RaftBuilder::STATE_BUILDING &&
               idle < 300) {
            if (placeAPiece()) {
                idle = 0;
                continue;
            }
            frames(1);
            ++idle;
        }
        ASSERT_NE(builder.state(), pirates::RaftBuilder::STATE_BUILDING)
            << "level " << number << ": no piece of " << builder.trayPieceCount() << " goes onto the raft";
        for (unsigned i = 0; i < 600 && level()->phase() == Level::PHASE_BUILD; ++i) frames(1);
        ASSERT_EQ(level()->phase(), Level::PHASE_COMPLETE) << number;
    }

    user::Profile* player = nullptr;
    bool pressed = false;
    unsigned displayFrames = 0;
    unsigned packetsBefore = 0;
    unsigned tilesBefore = 0;
    std::map<const Ship*, math::Vector3D> lastPositions;
    std::vector<float> hintGlyphs;
    std::unique_ptr<std::pair<math::Vector3D, math::Vector3D>> tugStart;
};

// The controllers of the raft's cannons.
std::multiset<std::string> crew(const pirates::Raft& raft) {
    std::multiset<std::string> names;
    for (unsigned i = 0; i < raft.cannonCount(); ++i)
        names.insert(raft.cannon(i)->controllerName().toNonNullString().toUtf8());
    return names;
}

TEST_F(PathPlayTest, TheSevenLevelsArePlayedInPathOrderFromTheWorldMapWithEveryShipSetMoverAndAbility) {
    testing_support::CaptureStream log;
    screen::ScreenManager::instance()->switchTo(Symbol(u"map"));
    frames(5);
    click(RAFT_BUTTON);
    frames(40);
    ASSERT_EQ(currentScreen(), "gameMap") << log.text();
    ASSERT_NE(engine(), nullptr);
    auto* levels = dynamic_cast<GUI::Map*>(widget(u"piratesMap", u"levels"));
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->chosenPath()->buttonCount(), LEVELS);

    Seen seen;
    const char16_t* const challengePages[LEVELS] = {nullptr, nullptr, u"piratesLagoonChallenge", nullptr,
                                                    nullptr, nullptr, u"piratesOpenSeaChallenge"};
    std::multiset<std::string> crewAfter[LEVELS];
    for (unsigned number = 0; number < LEVELS; ++number) {
        SCOPED_TRACE("level " + std::to_string(number));
        ASSERT_EQ(player->gameLevel(Symbol(u"pirates")), number);
        // Each level's play from its own seed.
        math::seedRandom(140 + number);
        click(pointOf(*levels, levels->chosenPath()->levelPosition(number)));
        frames(2);
        ASSERT_EQ(currentScreen(), "game");
        ASSERT_NE(level(), nullptr);
        if (challengePages[number]) {
            // The challenge says what wins it before its clock starts.
            ASSERT_TRUE(marova2_testing::isPageOpen(challengePages[number]));
            EXPECT_EQ(engine()->state(), minigame::MinigameEngine::STATE_INTRO);
            auto* go = widget(challengePages[number], u"go");
            ASSERT_NE(go, nullptr);
            frames(10);
            click(pointOf(*go));
            frames(2);
        }
        ASSERT_EQ(engine()->state(), minigame::MinigameEngine::STATE_PLAY) << log.text();
        // The clock on a timed level, the counter on one won by feeding dolphins.
        const bool challenge = challengePages[number] != nullptr;
        EXPECT_TRUE(marova2_testing::isPageOpen(u"piratesInterface"));
        EXPECT_EQ(marova2_testing::isPageOpen(u"piratesBattleClock"), challenge);
        EXPECT_EQ(marova2_testing::isPageOpen(u"piratesDolphinCounter"), challenge);
        // The first and last level of a stage start with a fresh raft of the
        // captain alone; the others with the raft of the level before.
        const pirates::Raft& raft = *level()->raft();
        if (number == 0 || number == 2 || number == 3 || number == 6)
            EXPECT_EQ(crew(raft), std::multiset<std::string>{"hannah"});
        else
            EXPECT_EQ(crew(raft), crewAfter[number - 1]);

        playLevel(number, seen);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(level()->phase(), Level::PHASE_COMPLETE);
        crewAfter[number] = crew(*level()->raft());
        EXPECT_FALSE(pirates::SavedRaft::savedRaft(number).isEmpty());
        frames(2);
        // The first level's page is the shared one; the others are the
        // game's own, a challenge's rating the raft.
        const Symbol named = level()->page(Symbol(u"complete"));
        if (number == 0) {
            EXPECT_EQ(named, Symbol(u"levelComplete"));
        }
        if (challenge) {
            EXPECT_EQ(named, Symbol(u"piratesChallengeComplete"));
        }
        const char16_t* const completePage = named.text();
        ASSERT_TRUE(marova2_testing::isPageOpen(completePage)) << log.text();
        ASSERT_TRUE(continueToTheLevelMap(completePage)) << log.text();
    }
    // The pickups' cannons: the monkey's and the crab's, won on the open sea's
    // first level, stand on its second and third.
    EXPECT_EQ(crewAfter[3], (std::multiset<std::string>{"crab", "hannah", "monkey"}));

    const std::set<std::string> everySet = {"tutorial", "single",   "hat",    "firepede", "piranhas",
                                            "shark",    "dolphins", "meteors", "tug",      "duckLine"};
    EXPECT_EQ(seen.setKinds, everySet);
    const std::set<std::string> everyMover = {"cross", "enter",  "hat",  "meander", "meteor", "pace",  "piranha",
                                              "ram",   "shark",  "still", "sub",    "drop",   "firepede", "dolphin"};
    std::set<std::string> movers = seen.moverKinds;
    movers.erase("none");
    EXPECT_EQ(movers, everyMover);
    EXPECT_TRUE(seen.barrelGrabbed);
    EXPECT_TRUE(seen.pileFired);
    EXPECT_TRUE(seen.ammoTab);
    EXPECT_TRUE(seen.fireLit);
    EXPECT_TRUE(seen.frozen);
    EXPECT_TRUE(seen.thawed);
    EXPECT_TRUE(seen.hatDropped);
    EXPECT_TRUE(seen.fireShots);
    EXPECT_TRUE(seen.setSpawned);
    EXPECT_TRUE(seen.duckLineRammed);
    EXPECT_TRUE(seen.sharkBit);
    EXPECT_TRUE(seen.meteorFell);
    EXPECT_TRUE(seen.tugTowed);
    EXPECT_FALSE(seen.fireAtABuild);

    // Every build's hint line lies centred on the window's middle.
    ASSERT_FALSE(hintGlyphs.empty());
    const auto [left, right] = std::minmax_element(hintGlyphs.begin(), hintGlyphs.end());
    EXPECT_NEAR((*left + *right) / 2.0f, 400.0f, 1.0f) << *left << " to " << *right;

    const std::vector<std::string> problems = testing_support::problemLines(log.text());
    EXPECT_TRUE(problems.empty()) << testing_support::joinedProblems(problems);
    EXPECT_EQ(log.text().find("No skeleton exists"), std::string::npos);
}

}  // namespace pirates_path_testing
