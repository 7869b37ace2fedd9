// Every level the game data lists, played in process on the project's data
// folder as the game loads it (loaded once for them all): each is entered
// from the level map "cascadeMap" and played with the mouse through the game
// page's engine widget by a scripted player, who sets off a resting special
// piece, or makes the hint's move (the coach's start cell first on the first
// level), and once a level swaps two pieces that make no line. Each level
// ends in its complete page. On the way the test looks, frame by frame, at
// what the player meets: the backdrop page, the scene behind and in front of
// the board, the gold sand dollars, the ice blocks, the even offset, the
// chameleon's meal, the special pieces' announcements, and every event of
// the scripts reaching a sound or an effect of the data.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Cascade/BoardTesting.h"
#include "Cascade/CascadeRoadTesting.h"
#include "Cascade/source/EngineOptions.h"
#include "Cascade/source/FruitCatcher.h"
#include "Cascade/source/PieceKinds.h"
#include "bang/Array.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "framework/Input.h"
#include "game/GameBuiltins.h"
#include "gui/game/Map.h"
#include "minigame/GameData.h"
#include "minigame/Tutorial.h"
#include "platform/Clock.h"
#include "sceneItems/SceneItemsTesting.h"
#include "support/LogProblems.h"
#include "texture/Texture.h"

namespace cascade_levels_testing {

using cascade::Address;
using cascade::Level;
using cascade_testing::partnerOf;

// The procedures the game starts by name on the board's events.
const char* const EVENTS[] = {"levelCompleting", "match",         "cascade",       "piecePop",
                              "freezePiece",     "unfreezePiece", "invalidSwap",   "activatePowerup",
                              "pollenBurst",     "cannonBlast",   "snowballSplat", "cannonballHit",
                              "powerupFire"};

// What the scripts asked of the builtins "addEffect" and "levelPlaySound":
// the procedure whose process asked, and the effect's or the sound's name.
struct Cue {
    std::string procedure;
    std::string name;
};

std::vector<Cue>& cues() {
    static std::vector<Cue> made;
    return made;
}

bang::BuiltinFunction& realAddEffect() {
    static bang::BuiltinFunction handler = nullptr;
    return handler;
}

bang::BuiltinFunction& realPlaySound() {
    static bang::BuiltinFunction handler = nullptr;
    return handler;
}

// Notes the name three operands down (the system of addEffect, the sound of
// levelPlaySound) and the asking process.
void noteCue(bang::Interpreter& interpreter) {
    if (interpreter.stackSize() < 3) return;
    const bang::Token* name = interpreter.operandAt(2);
    if (name && name->type() == bang::TYPE_SYMBOL)
        cues().push_back({interpreter.name().toNonNullString().toUtf8(), name->symbol().toNonNullString().toUtf8()});
}

void builtin_notedAddEffect(bang::Interpreter& interpreter, std::int32_t& failed) {
    noteCue(interpreter);
    realAddEffect()(interpreter, failed);
}

void builtin_notedLevelPlaySound(bang::Interpreter& interpreter, std::int32_t& failed) {
    noteCue(interpreter);
    realPlaySound()(interpreter, failed);
}

unsigned cuesOf(const std::string& procedure) {
    unsigned found = 0;
    for (const Cue& cue : cues()) found += cue.procedure == procedure;
    return found;
}

// The texture names and widths of the quads a drawing canvas was given, in order.
struct Drawn {
    std::vector<std::string> textures;
    std::vector<float> widths;

    int first(const std::string& texture) const {
        for (std::size_t i = 0; i < textures.size(); ++i)
            if (textures[i] == texture) return static_cast<int>(i);
        return -1;
    }
    int last(const std::string& texture) const {
        for (std::size_t i = textures.size(); i > 0; --i)
            if (textures[i - 1] == texture) return static_cast<int>(i - 1);
        return -1;
    }
    // Quads of the texture, of about the width when one is given.
    int count(const std::string& texture, float width = -1.0f) const {
        int found = 0;
        for (std::size_t i = 0; i < textures.size(); ++i)
            if (textures[i] == texture && (width < 0.0f || std::fabs(widths[i] - width) < 1e-3f)) ++found;
        return found;
    }
};

// The largest difference of the red, green and blue of two colours.
float skinDistance(const Color& a, const Color& b) {
    const bang::Token x = a.toArray();
    const bang::Token y = b.toArray();
    float most = 0.0f;
    for (unsigned i = 0; i < 3; ++i)
        most = std::max(most, std::fabs(x.array().get(i).number() - y.array().get(i).number()));
    return most;
}

// What one level showed the player, frame by frame.
struct Watch {
    unsigned announcements = 0;
    bool announcing = false;
    float announcedFor = 0.0f;
    bool sandDollarDrawn = false;
    bool fruitOnTheTongue = false;
    int eating = cascade::Chameleon::NOT_EATING;
    int meal = cascade::Chameleon::NOT_EATING;
    bool skinTurned = false;
    float skinDistance = 0.0f;
    bool skinMoved = false;
};

class ShippedLevelsTest : public cascade_testing::CascadeRoadFixture {
protected:
    void SetUp() override {
        CascadeRoadFixture::SetUp();
        if (HasFatalFailure()) return;
        for (unsigned i = 0; i < game::GAME_BUILTIN_COUNT; ++i) {
            const std::u16string name = game::gameBuiltin(i).name;
            if (name == u"addEffect") realAddEffect() = game::gameBuiltinHandler(i);
            if (name == u"levelPlaySound") realPlaySound() = game::gameBuiltinHandler(i);
        }
        ASSERT_NE(realAddEffect(), nullptr);
        ASSERT_NE(realPlaySound(), nullptr);
        bang::defineBuiltin(app->scriptManager().system(), u"addEffect", builtin_notedAddEffect);
        bang::defineBuiltin(app->scriptManager().system(), u"levelPlaySound", builtin_notedLevelPlaySound);
        cues().clear();
        // A script that fails says so in the log.
        bang::Interpreter::errorOutputEnabled = true;
        // The boards' clock-seeded distributions and refills repeat from run to run.
        platform::setClockSource([this] { return clock += 7; });
        math::seedRandom(136);
    }
    void TearDown() override {
        bang::Interpreter::errorOutputEnabled = false;
        platform::setClockSource({});
        cues().clear();
        CascadeRoadFixture::TearDown();
    }

    // One frame of the game, and a look at what it shows.
    void frame() {
        frames(1);
        if (cascade::Cascade* engine = cascade::currentEngine())
            if (engine->level() && engine->state() == minigame::MinigameEngine::STATE_PLAY) look(*engine, *engine->level());
    }
    // A click on the cell's piece as the player makes it, a frame at each step.
    void clickCell(Level& level, const Address& cell) {
        const math::Vector2D pixel = level.camera()->project(level.board().piece(cell).position);
        const math::Point at(static_cast<int>(pixel.x + 0.5f), static_cast<int>(pixel.y + 0.5f));
        framework::Input* input = framework::Input::instance();
        input->mouseMoved(at, math::Point(0, 0));
        frame();
        input->mouseButtonDown(at, 1);
        frame();
        input->mouseButtonUp(at, 1);
        frame();
    }
    // Everything the frame shows of the level, on the drawing canvas.
    Drawn draw(Level& level) {
        drawing.batches.clear();
        level.render(drawing);
        return collect();
    }
    Drawn collect() {
        Drawn drawn;
        for (const auto& batch : drawing.drawnBatches()) {
            const std::string name = batch.texture ? batch.texture->name().toString().toUtf8() : "";
            for (std::size_t i = 0; i + 3 < batch.vertices.size(); i += 4) {
                drawn.textures.push_back(name);
                drawn.widths.push_back(std::hypot(batch.vertices[i + 2].x - batch.vertices[i].x,
                                                  batch.vertices[i + 2].y - batch.vertices[i].y));
            }
        }
        drawing.batches.clear();
        return drawn;
    }
    void look(cascade::Cascade& engine, Level& level) {
        // A special piece announced is a special piece in the window.
        const minigame::TutorialDisplay* shown = engine.tutorial()->current();
        const bool special = shown && shown->name() == Symbol(u"specialPiece");
        const bool announced = special && (!watch.announcing || shown->time() < watch.announcedFor);
        watch.announcing = special;
        watch.announcedFor = special ? shown->time() : 0.0f;
        if (announced) {
            ++watch.announcements;
            const math::Vector2D focus = shown->focus();
            EXPECT_TRUE(focus.x >= 0.0f && focus.x <= 800.0f && focus.y >= 0.0f && focus.y <= 600.0f);
            bool onASpecialPiece = false;
            for (int x = 0; x < level.board().width(); ++x)
                for (int y = 0; y < level.board().height(); ++y) {
                    const cascade::Piece& piece = level.board().piece(x, y);
                    const math::Vector2D at = level.camera()->project(piece.position);
                    if (cascade::carriesPickup(piece.pickupKind) && std::hypot(at.x - focus.x, at.y - focus.y) < 1.0f)
                        onASpecialPiece = true;
                }
            EXPECT_TRUE(onASpecialPiece) << focus.x << ", " << focus.y;
        }
        // The chameleon's meal: the fruit on its tongue's tip; when the meal
        // ends its skin sets out for the fruit's colour (unless another fruit
        // fed it in that frame) and moves toward it from frame to frame.
        if (auto* chameleon = dynamic_cast<cascade::Chameleon*>(level.fruitCatcher())) {
            const int eating = chameleon->eatenColour();
            if (eating != cascade::Chameleon::NOT_EATING && !chameleon->tracked() && !watch.fruitOnTheTongue) {
                drawing.batches.clear();
                chameleon->render(drawing);
                watch.fruitOnTheTongue = collect().count(eating == 3 ? "bananas" : "fruits1") > 0;
                EXPECT_TRUE(watch.fruitOnTheTongue) << "colour " << eating;
            }
            const bool fedAgain = chameleon->state() == cascade::FruitCatcher::EATING ||
                                  chameleon->state() == cascade::FruitCatcher::WALKING_EATING;
            const float distance = skinDistance(chameleon->skin(), chameleon->targetSkin());
            if (watch.skinTurned && !watch.skinMoved && chameleon->targetSkin() == cascade::colourValue(watch.meal))
                watch.skinMoved = distance < watch.skinDistance || distance == 0.0f;
            if (!watch.skinTurned && watch.eating != cascade::Chameleon::NOT_EATING &&
                eating == cascade::Chameleon::NOT_EATING && !fedAgain) {
                watch.skinTurned = true;
                watch.meal = watch.eating;
                watch.skinDistance = distance;
                EXPECT_EQ(chameleon->targetSkin(), cascade::colourValue(watch.meal));
            }
            watch.eating = eating;
        }
        if (!watch.sandDollarDrawn)
            for (int x = 0; x < level.board().width(); ++x)
                for (int y = 0; y < level.board().height(); ++y)
                    if (level.board().piece(x, y).colour == cascade::SAND_DOLLAR &&
                        level.board().piece(x, y).state == cascade::Piece::RESTING &&
                        level.board().piece(x, y).pickupKind == cascade::PICKUP_NORMAL)
                        watch.sandDollarDrawn = draw(level).count("sandDollarGold") > 0;
    }

    // Two neighbours the player may swap that make no line; false when there are none.
    static bool noLinePair(Level& level, Address& a, Address& b) {
        cascade::Board& board = level.board();
        for (int x = 0; x < board.width(); ++x)
            for (int y = 0; y < board.height(); ++y) {
                const Address cell{x, y};
                if (!level.canSelect(cell) || cascade::carriesPickup(board.piece(cell).pickupKind)) continue;
                for (int d = 0; d < cascade::Board::DIRECTIONS; ++d) {
                    const Address other = board.neighbour(x, y, d);
                    if (other.isNone() || !level.canSelect(other) ||
                        cascade::carriesPickup(board.piece(other).pickupKind))
                        continue;
                    board.piece(cell).swapContents(board.piece(other));
                    const bool line = board.wouldMatch(board.piece(cell).colour, x, y) ||
                                      board.wouldMatch(board.piece(other).colour, other.x, other.y);
                    board.piece(cell).swapContents(board.piece(other));
                    if (!line) {
                        a = cell;
                        b = other;
                        return true;
                    }
                }
            }
        return false;
    }
    // A resting special piece the player may set off; none when there is none.
    static Address restingSpecial(Level& level) {
        for (int x = 0; x < level.board().width(); ++x)
            for (int y = 0; y < level.board().height(); ++y)
                if (cascade::carriesPickup(level.board().piece(x, y).pickupKind) && level.canSelect(Address{x, y}))
                    return Address{x, y};
        return Address();
    }

    std::uint32_t clock = 5000;
    sceneitems_testing::DrawingCanvas drawing;
    Watch watch;
};

TEST_F(ShippedLevelsTest, EveryLevelIsWonFromTheLevelMapWithNothingMissing) {
    testing_support::CaptureStream log;
    // The scripts' failures, which the interpreter prints.
    testing_support::CaptureStream printed(testing_support::CaptureStream::Output);
    std::string summary;
    const minigame::GamePath* path = minigame::GameData::find(Symbol(u"cascade"))->path(Symbol(u"main"));
    ASSERT_NE(path, nullptr);
    cascade::Cascade* engine = openTheLevelMap();
    ASSERT_NE(engine, nullptr) << log.text();

    for (unsigned index = 0; index < path->levelCount(); ++index) {
        const std::string file = path->levelEntry(index)->file().toUtf8();
        SCOPED_TRACE(file);
        ASSERT_TRUE(marova2_testing::isPageOpen(u"cascadeMap"));
        auto* levels = dynamic_cast<GUI::Map*>(widget(u"cascadeMap", u"levels"));
        ASSERT_NE(levels, nullptr);
        // A level the map has not chosen yet takes a first click to choose it.
        for (int tries = 0; tries < 2 && currentScreen() != "game"; ++tries) {
            click(pointOf(*levels, levels->chosenPath()->levelPosition(index)));
            frames(2);
        }
        ASSERT_EQ(currentScreen(), "game");
        ASSERT_EQ(engine->state(), minigame::MinigameEngine::STATE_PLAY);
        ASSERT_NE(engine->level(), nullptr);
        Level& level = *engine->level();
        EXPECT_NE(engine->loadedLevelFilename().toUtf8().find(file), std::string::npos);
        const Symbol background = level.backgroundPage();
        EXPECT_TRUE(marova2_testing::isPageOpen(background.toNonNullString().text())) << "the backdrop in play";
        watch = Watch();

        // The first frame: scenery behind the board and in front of it.
        const Drawn first = draw(level);
        const int firstCell = first.first("ice");
        const int lastCell = first.last("ice");
        ASSERT_GE(firstCell, 0);
        int behind = 0, inFront = 0;
        for (std::size_t i = 0; i < first.textures.size(); ++i) {
            const std::string& texture = first.textures[i];
            if (texture.rfind("cascade", 0) != 0 || texture == "cascadeBorder") continue;
            behind += static_cast<int>(i) < firstCell;
            inFront += static_cast<int>(i) > lastCell;
        }
        EXPECT_GT(behind, 0) << "scenery behind the board";
        EXPECT_GT(inFront, 0) << "scenery in front of the board";
        if (file == "level03.!") {
            // The ice block over the source, and each encased piece's block.
            int encased = 0;
            for (int x = 0; x < level.board().width(); ++x)
                for (int y = 0; y < level.board().height(); ++y) encased += level.board().piece(x, y).encased;
            EXPECT_GT(encased, 0);
            EXPECT_EQ(first.count("iceBlock", 2.5f), 1) << "the ice block square";
            EXPECT_EQ(first.count("iceBlock", 1.8f * cascade::engineOptions().pieceRadius), encased);
        }
        if (file == "level04.!") {
            // The even rows are the shifted ones: the neighbours of a shifted
            // row's cell lie a column further right above and below it.
            const cascade::Board& board = level.board();
            const Address shifted[6] = {{3, 3}, {3, 2}, {3, 1}, {2, 1}, {1, 2}, {2, 3}};
            const Address plain[6] = {{2, 2}, {3, 1}, {2, 0}, {1, 0}, {1, 1}, {1, 2}};
            for (int d = 0; d < cascade::Board::DIRECTIONS; ++d) {
                EXPECT_EQ(board.neighbour(2, 2, d), shifted[d]) << "(2, 2) towards " << d;
                EXPECT_EQ(board.neighbour(2, 1, d), plain[d]) << "(2, 1) towards " << d;
            }
        }

        bool invalidSwapMade = false;
        unsigned moves = 0;
        for (int i = 0; i < 12000 && engine->state() == minigame::MinigameEngine::STATE_PLAY; ++i) {
            const bool ready = level.state() == Level::PLAYING && level.isWaitingForInput() &&
                               level.board().isStable() && !level.board().anyMoving();
            if (!ready) {
                frame();
                continue;
            }
            Address from, to;
            if (!invalidSwapMade && noLinePair(level, from, to)) {
                invalidSwapMade = true;
                const bool firstLevel = level.coach().isEnabled();
                const unsigned before = cuesOf("invalidSwap");
                clickCell(level, from);
                clickCell(level, to);
                for (int wait = 0; wait < 300 && cuesOf("invalidSwap") == before; ++wait) frame();
                EXPECT_GT(cuesOf("invalidSwap"), before) << "the swap slid back";
                if (firstLevel) {
                    ASSERT_NE(engine->tutorial()->current(), nullptr);
                    EXPECT_EQ(engine->tutorial()->current()->name(), Symbol(u"firstPieceSwappedWrong"));
                }
                continue;
            }
            const Address special = restingSpecial(level);
            if (!special.isNone()) {
                clickCell(level, special);
            } else {
                from = level.coach().isEnabled() && !level.coach().hasMatchBeenMade() ? Address{3, 2}
                                                                                      : level.board().findMove();
                to = partnerOf(level.board(), from);
                ASSERT_FALSE(to.isNone()) << "move " << moves;
                clickCell(level, from);
                clickCell(level, to);
            }
            ++moves;
            // The player looks on for a second before the next move.
            for (int look = 0; look < 30; ++look) frame();
        }
        ASSERT_EQ(engine->state(), minigame::MinigameEngine::STATE_COMPLETE)
            << "after " << moves << " moves, " << level.poppedFruit() << " fruit popped";
        const String completePage = level.page(Symbol(u"complete")).toNonNullString();
        EXPECT_TRUE(marova2_testing::isPageOpen(completePage.text()));
        EXPECT_EQ(engine->tutorial()->current(), nullptr) << "no display under the page";
        EXPECT_TRUE(invalidSwapMade);
        if (file == "level02.!") {
            EXPECT_TRUE(watch.sandDollarDrawn);
        }
        if (dynamic_cast<cascade::Chameleon*>(level.fruitCatcher())) {
            EXPECT_TRUE(watch.fruitOnTheTongue);
            EXPECT_TRUE(watch.skinTurned);
            EXPECT_TRUE(watch.skinMoved);
        }
        summary += file + ": won in " + std::to_string(moves) + " moves, " + std::to_string(level.poppedFruit()) +
                   " fruit, best cascade " + std::to_string(level.bestCombo()) + ", " +
                   std::to_string(watch.announcements) + " special pieces announced\n";

        ASSERT_TRUE(continueToTheLevelMap(completePage.text()));
        EXPECT_FALSE(marova2_testing::isPageOpen(background.toNonNullString().text())) << "the backdrop after";
    }

    // Every event reached a sound of config/sounds.! or an effect of
    // config/particleSystems.! (a name the data lacks is a "not found" or
    // "placeholder" line of the log).
    std::map<std::string, std::set<std::string>> reached;
    for (const Cue& cue : cues()) reached[cue.procedure].insert(cue.name);
    for (const char* event : EVENTS) EXPECT_FALSE(reached[event].empty()) << event;
    const std::vector<std::string> problems = testing_support::problemLines(log.text());
    EXPECT_TRUE(problems.empty()) << testing_support::joinedProblems(problems);
    for (const char* fault : {"WARNING", "no page", "no procedure"})
        EXPECT_EQ(log.text().find(fault), std::string::npos) << fault;
    // No script failed. A procedure the game runs to completion hands back
    // what it leaves, and one that leaves nothing is reported as a stack
    // underflow, which says nothing against it; those run as processes are
    // never reported unless they fail.
    const std::set<std::string> handingBack = {"piecePop", "invalidSwap", "pollenBurst", "cannonBlast",
                                               "snowballSplat", "cannonballHit"};
    const std::string text = printed.text();
    std::fputs(summary.c_str(), stdout);
    const std::string mark = "\nInterpreter: ";
    std::set<std::string> failures;
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
        const std::size_t nameStart = at + mark.size();
        const std::string name = text.substr(nameStart, text.find('\n', nameStart) - nameStart);
        const std::size_t messageStart = text.find("\n\n", nameStart) + 2;
        const std::string message = text.substr(messageStart, text.find('\n', messageStart) - messageStart);
        if (std::find(std::begin(EVENTS), std::end(EVENTS), name) == std::end(EVENTS)) continue;
        if (!handingBack.count(name) || message != "stack underflow") failures.insert(name + ": " + message);
    }
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

}  // namespace cascade_levels_testing
