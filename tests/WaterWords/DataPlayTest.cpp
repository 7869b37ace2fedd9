// The word game on the project's data folder, loaded once as the game loads
// it, its path "main" played from the world map's word-game button through
// the level map "waterWordsMap" to the end of every level: a scripted player
// clicks tiles through the input and sends words with the Submit button of
// "waterWordsInterface". On the guide's level it follows the seed word; on a
// normal level it answers the opening riddle and then sends words the grid
// spells, winning the bonus rounds that ask for one of them and letting a
// timed one run out; on a challenge level it spells words through the green
// key letters until the chest opens. On the way it lets a freed swaptopus
// swap two letters, calls off a second swap, sends a word the game's first
// word list lacked and a string of letters that is no word. Every event
// script of the level is seen to run and to play a sound of config/sounds.!
// or to put an effect into the level's render group; the log holds no
// warning.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Marova2/Marova2Testing.h"
#include "WaterWords/WaterWordsTesting.h"
#include "WaterWords/source/BonusWord.h"
#include "WaterWords/source/FoundWord.h"
#include "WaterWords/source/Swaptopus.h"
#include "WaterWords/source/Tile.h"
#include "WaterWords/source/TreasureChest.h"
#include "WaterWords/source/WaterWords.h"
#include "WaterWords/source/WaterWordsLevel.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "bindings/EffectBuiltins.h"
#include "game/GameEngines.h"
#include "gui/Label.h"
#include "gui/PageManager.h"
#include "gui/game/Map.h"
#include "math/GridAddress.h"
#include "math/Point.h"
#include "math/Random.h"
#include "minigame/GameData.h"
#include "minigame/RoadFixture.h"
#include "minigame/Tutorial.h"
#include "particleSystem/ParticleSystemAssets.h"
#include "screen/ScreenManager.h"
#include "support/LogProblems.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/RenderGroup.h"
#include "video/RenderGroupTable.h"
#include "video/TextAnimation.h"

namespace waterwords_data_testing {

using math::GridAddress;
using waterWords::BonusWord;
using waterWords::Level;
using waterWords::Swaptopus;
using waterWords::Tile;

constexpr float FRAME = 0.033f;
// The world map's word-game button (config/pages.!) and the Submit button
// of the word game's interface (data/WaterWords/config/pages.!).
const math::Point WATER_WORDS_BUTTON(740, 300);
const math::Point SUBMIT(730, 60);
const math::Point WINDOW_MIDDLE(400, 300);

// The event procedures of the word game's scripts whose sounds and effects
// the play watches.
const char* const EVENTS[] = {"tileSelected",     "tileEntered",       "bubblePopped",        "matchEffect",
                              "matchEffectBonus", "keyLetterCreated",  "cancelSwap",          "keyLetterInserted",
                              "swaptopusExitBottle", "tileSwapped",    "bonusTimeExpired",    "invalidWord"};

// What the watched procedures did over the play.
struct EventRecord {
    unsigned runs = 0;
    unsigned effects = 0;
    std::vector<std::string> sounds;
};

std::map<std::string, EventRecord>& eventRecords() {
    static std::map<std::string, EventRecord> records;
    return records;
}

// The watched procedures each script process is inside, innermost last.
std::map<const bang::Interpreter*, std::vector<std::string>>& runningEvents() {
    static std::map<const bang::Interpreter*, std::vector<std::string>> running;
    return running;
}

EventRecord* currentEvent(const bang::Interpreter& interpreter) {
    const auto found = runningEvents().find(&interpreter);
    if (found == runningEvents().end() || found->second.empty()) return nullptr;
    return &eventRecords()[found->second.back()];
}

void builtin_waterWordsEventBegin(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_waterWordsEventBegin");
    Symbol name;
    if (!arguments.popSymbol(u"name", name)) return;
    ++eventRecords()[name.toString().toUtf8()].runs;
    runningEvents()[&interpreter].push_back(name.toString().toUtf8());
}

void builtin_waterWordsEventEnd(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_waterWordsEventEnd");
    Symbol name;
    if (!arguments.popSymbol(u"name", name)) return;
    std::vector<std::string>& running = runningEvents()[&interpreter];
    if (!running.empty()) running.pop_back();
}

// In place of "play" (which plays nothing in a test): the sound is kept for
// the procedure it plays in.
void builtin_waterWordsPlayWatched(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_waterWordsPlayWatched");
    Symbol sound;
    if (!arguments.popSymbol(u"sound", sound)) return;
    if (EventRecord* record = currentEvent(interpreter)) record->sounds.push_back(sound.toString().toUtf8());
}

// "particleSystemV" as the game has it; an effect that joins the level's
// render group is counted for the procedure it was made in.
void builtin_waterWordsEffectWatched(bang::Interpreter& interpreter, std::int32_t& failed) {
    static const Symbol EFFECTS(u"waterWordsEffects");
    const auto members = [] {
        const video::RenderGroup* group =
            video::RenderGroupTable::exists() ? video::RenderGroupTable::instance().group(EFFECTS) : nullptr;
        return group ? group->count() : 0u;
    };
    const unsigned before = members();
    bindings::builtin_particleSystemV(interpreter, failed);
    EventRecord* record = currentEvent(interpreter);
    if (record && members() > before) ++record->effects;
}

class WaterWordsDataTest : public minigame_testing::RoadFixture {
protected:
    void SetUp() override {
        waterWords::registerEngine();
        registerParticleSystemAssets();
        RoadFixture::SetUp();
        if (HasFatalFailure()) return;
        {
            testing_support::CaptureStream quiet;
            user::UserManager& users = user::UserManager::instance();
            users.addProfile(String(u"Reader"));
            users.loadProfile(String(u"Reader"));
        }
        player = user::UserManager::currentProfile();
        ASSERT_NE(player, nullptr);
        // The word game's key comes with a new player: the map has revealed it already.
        player->setGameRevealed(Symbol(u"waterWords"), true);
        math::seedRandom(138);
        eventRecords().clear();
        runningEvents().clear();
    }
    void TearDown() override {
        game::unregisterGameEngine(Symbol(u"waterWords"));
        RoadFixture::TearDown();
    }
    void afterFrame() override {
        ++updates;
        watchSwaptopuses();
    }

    static math::Point pixel(const math::Vector2D& at) {
        return math::Point(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
    }
    math::Point pixelOf(const GridAddress& address) const {
        return pixel(engine->view().worldToScreen(Level::cellPosition(address)));
    }
    // Frames until the test holds, at most `most`; whether it held.
    template <typename Test>
    bool waitFor(Test test, unsigned most) {
        for (unsigned i = 0; i < most && !test(); ++i) frames(1);
        return test();
    }

    // ---- the way to a level --------------------------------------------------------------------------

    // From the world map to level `index` of the path in play (the player may
    // play the levels up to it); the level, or null.
    Level* playLevel(unsigned index) {
        player->setLevelsAvailable(Symbol(u"waterWords"), Symbol(u"main"), index + 1);
        screen::ScreenManager::instance()->switchTo(Symbol(u"map"));
        frames(5);
        click(WATER_WORDS_BUTTON);
        frames(40);
        EXPECT_EQ(currentScreen(), "gameMap");
        engine = waterWords::currentEngine();
        watchedLevel = nullptr;
        if (!engine) return nullptr;
        watchEvents();
        EXPECT_TRUE(marova2_testing::isPageOpen(u"waterWordsMap"));
        auto* levels = dynamic_cast<GUI::Map*>(GUI::findPageWidget(Symbol(u"waterWordsMap"), Symbol(u"levels")));
        if (!levels) return nullptr;
        const math::Point at = pixel(levels->toScreen(levels->chosenPath()->levelPosition(index)));
        // A level not chosen yet takes a first click to choose it.
        if (index > 0) click(at);
        click(at);
        frames(2);
        EXPECT_EQ(currentScreen(), "game");
        EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_PLAY);
        EXPECT_TRUE(marova2_testing::isPageOpen(u"waterWordsInterface"));
        return engine->level();
    }

    // The watched procedures of the engine's scripts are wrapped once, and
    // "play" and "particleSystemV" are watched in its scripts.
    void watchEvents() {
        bang::ScriptManager& scripts = engine->scriptManager();
        if (scripts.globals().lookup(Symbol(u"waterWordsWatched_tileSelected"))) return;
        bang::defineBuiltin(scripts.system(), u"waterWordsEventBegin", builtin_waterWordsEventBegin);
        bang::defineBuiltin(scripts.system(), u"waterWordsEventEnd", builtin_waterWordsEventEnd);
        bang::defineBuiltin(scripts.system(), u"play", builtin_waterWordsPlayWatched);
        bang::defineBuiltin(scripts.system(), u"particleSystemV", builtin_waterWordsEffectWatched);
        for (const char* event : EVENTS) {
            const std::u16string name = String(string::fromUtf8(event)).text();
            const bang::Token* procedure = scripts.globals().lookup(Symbol(name.c_str()));
            ASSERT_NE(procedure, nullptr) << event;
            const std::u16string kept = u"waterWordsWatched_" + name;
            scripts.globals().insert(Symbol(kept.c_str()), *procedure);
            const std::u16string wrapped =
                u"'" + name + u"' waterWordsEventBegin " + kept + u" '" + name + u"' waterWordsEventEnd";
            ASSERT_TRUE(scripts.defineProcedureFromText(String(wrapped.c_str()), Symbol(name.c_str()))) << event;
        }
    }

    // ---- the level -------------------------------------------------------------------------------------

    static bool allReady(const Level& level) {
        for (const GridAddress& address : level.grid().tileAddresses())
            if (level.tileAt(address)->state() != Tile::READY) return false;
        return true;
    }
    bool inPlay(const Level& level) {
        return level.state() == Level::PLAY && allReady(level) && !level.hasSelection() && !level.isSwapActive() &&
               engine->tutorial()->isIdle();
    }
    static bool found(const Level& level, const std::u16string& word) {
        return level.indexOfFoundWord(String(word.c_str())) >= 0;
    }
    GUI::Widget* readyMark() const { return GUI::findPageWidget(Symbol(u"waterWordsInterface"), Symbol(u"wordReady")); }

    // The player clicks the tiles of the path and then Submit.
    void send(const std::vector<GridAddress>& path) {
        for (const GridAddress& address : path) click(pixelOf(address));
        click(SUBMIT);
    }
    // The words the grid spells that the level has not found yet, longest first.
    std::vector<std::u16string> newWords(Level& level) {
        std::vector<String> words;
        level.findAllWords(words);
        std::vector<std::u16string> fresh;
        for (const String& word : words)
            if (level.indexOfFoundWord(word) < 0) fresh.emplace_back(word.text());
        std::stable_sort(fresh.begin(), fresh.end(),
                         [](const std::u16string& a, const std::u16string& b) { return a.size() > b.size(); });
        return fresh;
    }

    // ---- the swaptopuses ---------------------------------------------------------------------------------

    // The time each swaptopus last spent leaving and entering its bottle:
    // its state time in the last frame before the state changed.
    struct BottleTimes {
        std::vector<float> leaving;
        std::vector<float> entering;
    };
    void watchSwaptopuses() {
        // The engine of the last level may be gone: the current one.
        waterWords::WaterWords* current = waterWords::currentEngine();
        Level* level = current ? current->level() : nullptr;
        if (!level || level != watchedLevel) {
            watchedLevel = level;
            lastStates.assign(Level::SWAPTOPUS_COUNT, -1);
            lastTimes.assign(Level::SWAPTOPUS_COUNT, 0.0f);
            if (!level) return;
        }
        for (unsigned i = 0; i < Level::SWAPTOPUS_COUNT; ++i) {
            const Swaptopus& swaptopus = level->swaptopus(i);
            if (swaptopus.state() != lastStates[i]) {
                if (lastStates[i] == Swaptopus::LEAVING_BOTTLE && swaptopus.state() == Swaptopus::FREE)
                    bottleTimes.leaving.push_back(lastTimes[i]);
                if (lastStates[i] == Swaptopus::ENTERING_BOTTLE && swaptopus.state() == Swaptopus::BOTTLED)
                    bottleTimes.entering.push_back(lastTimes[i]);
            }
            lastStates[i] = swaptopus.state();
            lastTimes[i] = swaptopus.stateTime();
        }
    }
    // The first free swaptopus, or -1.
    static int freeSwaptopus(Level& level) {
        for (unsigned i = 0; i < Level::SWAPTOPUS_COUNT; ++i)
            if (level.swaptopus(i).state() == Swaptopus::FREE) return static_cast<int>(i);
        return -1;
    }
    // A point of a free swaptopus's head that the bottle of the one beside
    // it, which the clicks try first, leaves clear.
    math::Point swaptopusPixel(Level& level, int index) const {
        return pixel(level.swaptopus(static_cast<unsigned>(index)).position() + math::Vector2D(10.0f, 10.0f));
    }
    // Two tiles of different letters, neither of them a key tile.
    static std::pair<GridAddress, GridAddress> swapPair(const Level& level) {
        for (const GridAddress& a : level.grid().tileAddresses())
            for (const GridAddress& b : level.grid().tileAddresses())
                if (!(a == b) && level.tileAt(a)->letter() != level.tileAt(b)->letter() && !level.tileAt(a)->isKey() &&
                    !level.tileAt(b)->isKey())
                    return {a, b};
        return {};
    }

    // ---- the kinds of level ------------------------------------------------------------------------------

    void playGuide(Level& level);
    void playNormal(Level& level, bool firstNormal);
    void playChallenge(Level& level);
    void swapTwoLetters(Level& level);
    void sendTheRiddlesAnswer(Level& level);
    void sendAFormerlyMissingWordAndANonWord(Level& level);
    // Plays the bonus rounds, winning those a word ends, until a timed one
    // ran out; false when that could not be.
    bool letATimedBonusRunOut(Level& level);

    user::Profile* player = nullptr;
    waterWords::WaterWords* engine = nullptr;
    // The game's updates so far.
    unsigned updates = 0;
    Level* watchedLevel = nullptr;
    std::vector<std::int32_t> lastStates;
    std::vector<float> lastTimes;
    BottleTimes bottleTimes;
    bool timedBonusRanOut = false;
    bool swapped = false;
};

// ---- the guide's level --------------------------------------------------------------------------------

void WaterWordsDataTest::playGuide(Level& level) {
    ASSERT_TRUE(level.tutorial().isActive());
    const std::vector<GridAddress> seed = level.tutorial().seedAddresses();
    ASSERT_EQ(seed.size(), engine->string(Symbol(u"tutorialWord")).numChars());
    // The welcome waits for a click.
    ASSERT_TRUE(waitFor([&] { return engine->tutorial()->current() != nullptr; }, 200));
    EXPECT_EQ(engine->tutorial()->current()->name(), Symbol(u"welcome"));
    frames(30);
    click(WINDOW_MIDDLE);
    ASSERT_TRUE(waitFor([&] { return allReady(level); }, 200));
    send(seed);
    ASSERT_EQ(level.foundWordCount(), 1u);
    EXPECT_EQ(level.foundWord(0)->text(), engine->string(Symbol(u"tutorialWord")));
    // The last lesson closes with a click.
    ASSERT_NE(engine->tutorial()->current(), nullptr);
    EXPECT_EQ(engine->tutorial()->current()->name(), Symbol(u"clickAndDrag"));
    frames(30);
    click(WINDOW_MIDDLE);
}

// ---- normal levels ----------------------------------------------------------------------------------------

void WaterWordsDataTest::sendTheRiddlesAnswer(Level& level) {
    const BonusWord& bonus = level.bonusWord();
    ASSERT_EQ(bonus.kind(), BonusWord::RIDDLE);
    ASSERT_LT(bonus.clueIndex(), engine->clues().size());
    const String answer = engine->clues()[bonus.clueIndex()].answer;
    const std::vector<GridAddress> path = waterwords_testing::readyPathOf(level, answer.text());
    ASSERT_EQ(path.size(), answer.numChars()) << answer.toUtf8();
    const unsigned before = level.foundWordCount();
    send(path);
    ASSERT_EQ(level.foundWordCount(), before + 1);
    EXPECT_TRUE(level.foundWord(static_cast<int>(before))->isBonus()) << answer.toUtf8();
    EXPECT_EQ(bonus.state(), BonusWord::WON);
}

void WaterWordsDataTest::swapTwoLetters(Level& level) {
    // The swaptopus let out as play began.
    const int first = freeSwaptopus(level);
    ASSERT_GE(first, 0);
    const auto [a, b] = swapPair(level);
    const char16_t letterA = level.tileAt(a)->letter(), letterB = level.tileAt(b)->letter();
    const unsigned swaps = eventRecords()["tileSwapped"].runs;
    click(swaptopusPixel(level, first));
    ASSERT_EQ(level.swaptopus(static_cast<unsigned>(first)).state(), Swaptopus::REACHING);
    click(pixelOf(a));
    click(pixelOf(b));
    ASSERT_EQ(level.swaptopus(static_cast<unsigned>(first)).state(), Swaptopus::RIDING);
    EXPECT_EQ(level.tileAt(a)->letter(), letterA) << "the letters change when the ride ends";
    ASSERT_TRUE(waitFor([&] { return level.swaptopus(static_cast<unsigned>(first)).state() == Swaptopus::BOTTLED; },
                        200));
    EXPECT_EQ(level.tileAt(a)->letter(), letterB);
    EXPECT_EQ(level.tileAt(b)->letter(), letterA);
    EXPECT_EQ(eventRecords()["tileSwapped"].runs, swaps + 2);
    swapped = true;
}

void WaterWordsDataTest::sendAFormerlyMissingWordAndANonWord(Level& level) {
    // "steal" laid into the grid as a riddle's answer is.
    std::vector<GridAddress> steal;
    ASSERT_TRUE(level.insertWord(String(u"steal"), steal));
    const std::uint32_t before = engine->score();
    for (const GridAddress& address : steal) click(pixelOf(address));
    // While the chosen letters make a word, the Submit button is lit.
    EXPECT_TRUE(readyMark()->isVisible());
    click(SUBMIT);
    EXPECT_TRUE(found(level, u"steal"));
    EXPECT_EQ(engine->score(), before + 30) << "a five-letter word's points, paid by wordCreated";
    frames(1);
    EXPECT_FALSE(readyMark()->isVisible());

    // Three neighbouring letters that spell no word.
    std::vector<GridAddress> nonWord;
    for (const GridAddress& start : level.grid().tileAddresses()) {
        GridAddress second, third;
        if (!level.grid().neighbour(start, 1, second) || !level.grid().neighbour(second, 1, third) ||
            !level.hasTile(second) || !level.hasTile(third))
            continue;
        const String letters(std::u16string{level.tileAt(start)->letter(), level.tileAt(second)->letter(),
                                            level.tileAt(third)->letter()}
                                 .c_str());
        if (!waterWords::WaterWords::isAWord(letters)) {
            nonWord = {start, second, third};
            break;
        }
    }
    ASSERT_EQ(nonWord.size(), 3u);
    const unsigned refused = eventRecords()["invalidWord"].runs, words = level.foundWordCount();
    for (const GridAddress& address : nonWord) click(pixelOf(address));
    EXPECT_FALSE(readyMark()->isVisible());
    click(SUBMIT);
    frames(2);   // "invalidWord" runs in the engine's script slices
    EXPECT_EQ(eventRecords()["invalidWord"].runs, refused + 1);
    EXPECT_EQ(level.foundWordCount(), words);
    EXPECT_FALSE(level.hasSelection());

    // The scripts' word test answers for both.
    const auto isAWord = [&](const std::vector<GridAddress>& path) {
        std::u16string letters;
        for (const GridAddress& address : path) letters += level.tileAt(address)->letter();
        bang::ScriptManager& scripts = engine->scriptManager();
        const bang::Token answer = scripts.runToCompletion(scripts.spawnUnnamed(
            bang::Parser::translate(String((u"\"" + letters + u"\" isAWord").c_str()), String(u"asked.!"))));
        return answer.type() == bang::TYPE_SYMBOL ? answer.symbol().toString().toUtf8() : std::string("no answer");
    };
    EXPECT_EQ(isAWord(steal), "true");
    EXPECT_EQ(isAWord(nonWord), "false");
}

bool WaterWordsDataTest::letATimedBonusRunOut(Level& level) {
    BonusWord& bonus = level.bonusWord();
    const unsigned expired = eventRecords()["bonusTimeExpired"].runs;
    for (unsigned wait = 0; wait < 6000; ++wait) {
        if (eventRecords()["bonusTimeExpired"].runs > expired) {
            EXPECT_EQ(bonus.state(), BonusWord::LEAVING);
            return true;
        }
        const bool running = bonus.state() == BonusWord::ENTERING || bonus.state() == BonusWord::ACTIVE;
        if (running && bonus.kind() != BonusWord::SPEED_FIND && inPlay(level)) {
            // A round that only a word ends: its word wins it.
            if (level.foundWordCount() + 1 >= level.goalWordCount()) return false;
            const std::vector<GridAddress> path = waterwords_testing::readyPathOf(level, bonus.targetWord().text());
            if (path.empty()) return false;
            send(path);
            EXPECT_EQ(bonus.state(), BonusWord::WON) << bonus.targetWord().toUtf8();
            continue;
        }
        // The draws gave no timed round while the goal was far: with the goal
        // near, the next round is one.
        if (bonus.state() == BonusWord::WAITING && level.foundWordCount() + 2 >= level.goalWordCount())
            bonus.beginBonus(BonusWord::SPEED_FIND);
        frames(1);
    }
    return false;
}

void WaterWordsDataTest::playNormal(Level& level, bool firstNormal) {
    ASSERT_FALSE(level.tutorial().isActive());
    ASSERT_TRUE(waitFor([&] { return inPlay(level); }, 300));
    sendTheRiddlesAnswer(level);
    if (firstNormal) {
        swapTwoLetters(level);
        sendAFormerlyMissingWordAndANonWord(level);
    }
    if (!timedBonusRanOut) timedBonusRanOut = letATimedBonusRunOut(level);
    // Then words of the grid, each once, until the goal; a second swap, once
    // a swaptopus is free again, is called off.
    bool calledOff = !firstNormal;
    for (unsigned sent = 0; level.state() <= Level::PLAY && sent < 100; ++sent) {
        ASSERT_TRUE(waitFor([&] { return inPlay(level) || level.state() > Level::PLAY; }, 300));
        if (level.state() > Level::PLAY) break;
        if (!calledOff && freeSwaptopus(level) >= 0) {
            const int index = freeSwaptopus(level);
            const unsigned cancels = eventRecords()["cancelSwap"].runs;
            const GridAddress tile = level.grid().tileAddresses().front();
            click(swaptopusPixel(level, index));
            click(pixelOf(tile));
            EXPECT_EQ(level.swaptopus(static_cast<unsigned>(index)).state(), Swaptopus::HOLDING_ONE);
            // The same tile again calls the swap off.
            click(pixelOf(tile));
            EXPECT_EQ(eventRecords()["cancelSwap"].runs, cancels + 1);
            EXPECT_EQ(level.swaptopus(static_cast<unsigned>(index)).state(), Swaptopus::RETREATING);
            EXPECT_FALSE(level.tileAt(tile)->isSwapMarked());
            ASSERT_TRUE(waitFor([&] { return level.swaptopus(static_cast<unsigned>(index)).state() == Swaptopus::FREE; },
                                100));
            calledOff = true;
            continue;
        }
        const std::vector<std::u16string> words = newWords(level);
        ASSERT_FALSE(words.empty()) << "the grid spells no word not found yet";
        // Long words free the swaptopuses; before the second swap the longest.
        const std::u16string& word = calledOff ? words.back() : words.front();
        const std::vector<GridAddress> path = waterwords_testing::readyPathOf(level, word);
        ASSERT_EQ(path.size(), word.size());
        const unsigned before = level.foundWordCount();
        send(path);
        ASSERT_EQ(level.foundWordCount(), before + 1) << String(word.c_str()).toUtf8();
    }
    EXPECT_TRUE(calledOff) << "no swaptopus came free for a second swap";
    EXPECT_GE(level.foundWordCount(), level.goalWordCount());
}

// ---- challenge levels ----------------------------------------------------------------------------------------

void WaterWordsDataTest::playChallenge(Level& level) {
    const waterWords::TreasureChest& chest = level.treasureChest();
    ASSERT_FALSE(chest.keySlots().empty());
    const auto keyTiles = [&] {
        std::vector<GridAddress> keys;
        for (const GridAddress& at : level.grid().tileAddresses())
            if (level.tileAt(at)->isKey()) keys.push_back(at);
        return keys;
    };
    const auto throughKey = [&](const std::vector<GridAddress>& path) {
        return std::any_of(path.begin(), path.end(), [&](const GridAddress& at) { return level.tileAt(at)->isKey(); });
    };
    // How near the path comes to a key tile (world units).
    const auto distanceToKey = [&](const std::vector<GridAddress>& path, const std::vector<GridAddress>& keys) {
        float nearest = 1e9f;
        for (const GridAddress& at : path)
            for (const GridAddress& key : keys)
                nearest = std::min(nearest, (Level::cellPosition(at) - Level::cellPosition(key)).length());
        return nearest;
    };
    for (unsigned sent = 0; !keyTiles().empty() && sent < 300; ++sent) {
        ASSERT_TRUE(waitFor([&] { return inPlay(level) || level.state() > Level::PLAY; }, 300));
        if (level.state() > Level::PLAY) break;
        std::vector<String> words;
        level.findAllWords(words);
        ASSERT_FALSE(words.empty());
        std::vector<GridAddress> path;
        for (std::size_t i = 0; i < words.size() && path.empty(); ++i)
            path = waterwords_testing::readyPathOf(level, words[i].text(), throughKey);
        // No word passes a key letter: the word nearest one, whose tiles get
        // new letters, and the key letters new words around them.
        if (path.empty()) {
            const std::vector<GridAddress> keys = keyTiles();
            float best = 1e9f;
            for (const String& word : words) {
                const std::vector<GridAddress> found = waterwords_testing::readyPathOf(level, word.text());
                if (found.empty() || distanceToKey(found, keys) >= best) continue;
                best = distanceToKey(found, keys);
                path = found;
            }
        }
        ASSERT_FALSE(path.empty());
        send(path);
    }
    std::string keysLeft;
    for (const GridAddress& at : keyTiles()) keysLeft += static_cast<char>(level.tileAt(at)->letter());
    ASSERT_TRUE(waitFor([&] { return chest.state() == waterWords::TreasureChest::OPEN; }, 600))
        << "key letters left on the grid: " << keysLeft;
}

// ---- the table ----------------------------------------------------------------------------------------------------

TEST_F(WaterWordsDataTest, EveryLevelOfThePathIsWon) {
    const auto started = std::chrono::steady_clock::now();
    const minigame::GameData* data = minigame::GameData::find(Symbol(u"waterWords"));
    ASSERT_NE(data, nullptr);
    const minigame::GamePath* path = data->path(Symbol(u"main"));
    ASSERT_NE(path, nullptr);
    ASSERT_GT(path->levelCount(), 1u);
    testing_support::CaptureStream log;
    bool firstNormal = true;
    for (unsigned index = 0; index < path->levelCount(); ++index) {
        SCOPED_TRACE("level " + std::to_string(index));
        Level* level = playLevel(index);
        ASSERT_NE(level, nullptr) << log.text();
        const bool challenge = path->isChallengeLevel(index);
        ASSERT_EQ(engine->isChallengeLevel(), challenge);
        // The level's begin starts the title of the stage's backdrop page over.
        auto* title = dynamic_cast<GUI::Label*>(GUI::findPageWidget(level->background(), Symbol(u"title")));
        ASSERT_NE(title, nullptr);
        ASSERT_NE(title->text().style().animation(), nullptr);
        frames(3);
        EXPECT_GT(title->text().style().animation()->animationTime, 0.0f);
        level->begin();
        EXPECT_EQ(title->text().style().animation()->animationTime, 0.0f);
        if (index == 0)
            playGuide(*level);
        else if (challenge)
            playChallenge(*level);
        else
            playNormal(*level, std::exchange(firstNormal, false));
        ASSERT_TRUE(waitFor([&] { return engine->state() == minigame::MinigameEngine::STATE_COMPLETE; }, 400));
        frames(5);
        EXPECT_TRUE(level->isComplete());
        // The reef's normal level counts its bonus words on a page of its own.
        EXPECT_TRUE(marova2_testing::isPageOpen(challenge    ? u"waterWordsChallengeComplete"
                                                : index == 3 ? u"waterWordsBonusComplete"
                                                             : u"waterWordsComplete"));
        engine->end();
        frames(5);
    }
    EXPECT_TRUE(swapped);
    EXPECT_TRUE(timedBonusRanOut) << "no timed bonus ran out on a normal level";

    // Every event procedure ran and was heard (a sound of the game's sound
    // list) or seen.
    std::vector<std::string> listed;
    const bang::Token sounds =
        app->scriptManager().runFile(string::fromUtf8(testing_support::sourcePath("data/config/sounds.!")));
    ASSERT_EQ(sounds.type(), bang::TYPE_ARRAY);
    for (unsigned i = 0; i < sounds.array().size(); ++i) {
        Symbol name;
        if (sounds.array().get(i).type() == bang::TYPE_DICT &&
            bang::lookup(sounds.array().get(i).dictionary(), Symbol(u"name"), bang::TYPE_SYMBOL, name))
            listed.push_back(name.toString().toUtf8());
    }
    for (const char* event : EVENTS) {
        const EventRecord& record = eventRecords()[event];
        EXPECT_GT(record.runs, 0u) << event;
        EXPECT_GT(record.sounds.size() + record.effects, 0u) << event;
        for (const std::string& sound : record.sounds)
            EXPECT_NE(std::find(listed.begin(), listed.end(), sound), listed.end()) << event << ": " << sound;
    }
    // The swaptopuses took as long to leave and to enter their bottles as
    // those animations last.
    KorveldDatabase* database = db();
    ASSERT_NE(database, nullptr);
    const float leaving = database->skeletonManager()->skeleton(Symbol(u"swaptopusExitBottle"))->duration();
    const float entering = database->skeletonManager()->skeleton(Symbol(u"swaptopusEnterBottle"))->duration();
    EXPECT_GT(leaving, 0.0f);
    EXPECT_GT(entering, 0.0f);
    ASSERT_FALSE(bottleTimes.leaving.empty());
    ASSERT_FALSE(bottleTimes.entering.empty());
    for (float spent : bottleTimes.leaving) {
        EXPECT_LE(spent, leaving);
        EXPECT_GT(spent + FRAME, leaving);
    }
    for (float spent : bottleTimes.entering) {
        EXPECT_LE(spent, entering);
        EXPECT_GT(spent + FRAME, entering);
    }

    const std::string text = log.text();
    EXPECT_EQ(testing_support::countOf(text, "WARNING"), 0u) << text;
    EXPECT_EQ(testing_support::joinedProblems(testing_support::problemLines(text)), "");
    for (const char* fault : {"no procedure", "stack underflow", "out of date"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("the path's %u levels: %u frames of play in %.1f s\n", path->levelCount(), updates, seconds);
}

}  // namespace waterwords_data_testing
