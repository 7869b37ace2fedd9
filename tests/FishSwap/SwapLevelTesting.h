#pragma once
// What the swap level's tests share: the fish swap's engine current (not
// initialised: its scripts are the test's own procedures), its swap level read
// from script text, skeletons of known lengths for the mermaid, the pearl, the
// gems, the doors and the fish, and a note the scripts leave as they run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FishSwap/FishSwapTesting.h"
#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/FishSwapLevel.h"
#include "FishSwap/source/Grid.h"
#include "FishSwap/source/Selector.h"
#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/ScriptManager.h"
#include "framework/GameEngine.h"
#include "support/ScriptNotes.h"

namespace fishswap_testing {

// What the scripts noted ("fishSwapNote"), in order.
inline std::vector<std::string>& scriptNotes() {
    static std::vector<std::string> kept;
    return kept;
}

constexpr auto builtin_fishSwapNote = &testing_support::builtin_noteText<scriptNotes>;

// The script cues of the level and its pieces: each notes its name.
inline const char16_t* const LEVEL_CUES[] = {
    u"breakCage",  u"sandDollarGrabbed", u"gemReveal",       u"gemMoveToDoor",  u"gemEnterSocket",
    u"gemClink",   u"gemRotate",         u"doorCrack",       u"preDiscardFish", u"discardFish",
    u"discardFishTransformed", u"mermaidOpenFan", u"levelCompleting", u"swapFish",
};

class SwapLevelTest : public FishSwapTest {
public:
    void SetUp() override {
        FishSwapTest::SetUp();
        scriptNotes().clear();
        for (const char16_t* system : {u"gemSparkle", u"pearlSparkle", u"bubbleTrail"}) addParticleSystem(system);
        // The mermaid holds the fish 30 right of her and 20 up; her swap lasts
        // 1 s, her fan opens in 0.5 s and blows its bubbles 10 above her.
        addSkeleton(u"mermaidSwap", "( name: 'mermaidSwap' root: ( name: 'root' children: [ ( name: 'swap' "
                                    "animation: ( channels: ( translationX: ( frames: [ ( time: 0 value: 30 ) "
                                    "( time: 1 value: 30 ) ] ) translationY: ( frames: [ ( time: 0 value: 20 ) ] ) ) ) ) ] ) )");
        addSkeleton(u"mermaidOpenFan", "( name: 'mermaidOpenFan' root: ( name: 'root' children: [ ( name: 'bubbles' "
                                       "animation: ( channels: ( translationY: ( frames: [ ( time: 0 value: 10 ) "
                                       "( time: 0.5 value: 10 ) ] ) ) ) ) ] ) )");
        // The others show a picture of their own name.
        for (const char16_t* pictured : {u"mermaidFanRaised", u"mermaidSwim", u"mermaidCelebrate", u"pearl",
                                         u"pearlCaptured", u"gemInCase", u"gemReveal", u"gemMoveToDoor",
                                         u"gemEnterSocket", u"gemGlow", u"fishBlueTang", u"fishYellowTang",
                                         u"fishSquirrel", u"fishBlueTangShadow", u"fishYellowTangShadow",
                                         u"fishSquirrelShadow", u"doorTop", u"doorMid", u"doorBottom",
                                         u"doorTopSocket", u"doorMidSocket", u"doorBottomSocket"})
            addPictureSkeleton(pictured, 20, 20);
        // A case of 3 + 2 points breaking at 0.5 and 1.2, its skeleton 2 s long.
        addSkeleton(u"caseSmall", "( name: 'caseSmall' root: ( name: 'back' children: [ ( name: 'gem' ) "
                                  "( name: 'front' animation: ( channels: ( translationX: ( frames: [ "
                                  "( time: 0 value: 0 ) ( time: 2 value: 0 ) ] ) ) ) ) ] ) )");

        engine = new fishSwap::FishSwap();
        framework::setCurrentGameEngine(engine);
        bang::defineBuiltin(engine->scriptManager().system(), u"fishSwapNote", builtin_fishSwapNote);
        for (const char16_t* cue : LEVEL_CUES)
            define(cue, u"pop '" + std::u16string(cue) + u"' fishSwapNote");
        define(u"match", u"pop pop pop 'match' fishSwapNote");
        define(u"fishMatched", u"pop 'fishMatched' fishSwapNote");
        define(u"defineGemCases",
               u"[ ( name: 'small' skeleton: 'caseSmall' sections: [ ( points: 3 breakTime: 0.5 ) "
               u"( points: 2 breakTime: 1.2 ) ] onBreak: { pop 'gemCaseBreak' fishSwapNote } ) ]");
        define(u"defineBorderSets", u"[ ( name: 'default' ) ]");
        {
            testing_support::CaptureStream quiet;
            engine->defineGemCases();
            engine->defineBorderSets();
        }
    }
    void TearDown() override {
        bang::undefineBuiltin(engine->scriptManager().system(), u"fishSwapNote");
        framework::deleteCurrentGameEngine();
        scriptNotes().clear();
        FishSwapTest::TearDown();
    }

    // A procedure of the engine's scripts.
    void define(const char16_t* name, const std::u16string& body) {
        ASSERT_TRUE(engine->scriptManager().defineProcedureFromText(String(body.c_str()), Symbol(name))) << "bad script";
    }

    // The engine's swap level, read from the script text; its tutorial
    // hints off unless asked for (without a player every level is the first).
    fishSwap::Level& readLevel(const std::string& script, bool hints = false) {
        engine->createLevel(Symbol::empty());
        fishSwap::Level& made = *engine->swapLevel();
        made.tutorial().setEnabled(hints);
        made.read(dictionary(script));
        return made;
    }
    fishSwap::Level& swap() { return *engine->swapLevel(); }
    fishSwap::Door& door(unsigned room) {
        return const_cast<fishSwap::Door&>(swap().description().room(room).door());
    }

    // The entries of a grid of the size with a slot in every cell, the
    // flags given for some cells ("x y flags").
    static std::string fullGrid(unsigned width, unsigned height, const std::vector<std::string>& flagged = {}) {
        std::string entries = "[ ";
        for (unsigned x = 0; x < width; ++x)
            for (unsigned y = 0; y < height; ++y) entries += "[ " + std::to_string(x) + " " + std::to_string(y) + " 0 ] ";
        for (const std::string& cell : flagged) entries += "[ " + cell + " ] ";
        return entries + "]";
    }

    // Each cell of the level's grid holds an idle fish of the type its row
    // text gives (rows from the top, a digit a column); the level plays.
    void fill(const std::vector<std::string>& rows) {
        fishSwap::Level& level = swap();
        const unsigned height = static_cast<unsigned>(rows.size());
        for (unsigned r = 0; r < height; ++r)
            for (unsigned x = 0; x < rows[r].size(); ++x)
                if (rows[r][x] >= '0' && rows[r][x] <= '9')
                    level.placeFish(GridAddress(x, height - 1 - r), rows[r][x] - '0');
        level.setState(fishSwap::Level::PLAYING);
    }
    // The fish types of the grid's cells, rows from the top ('.' no fish, ' ' no slot).
    std::vector<std::string> types() {
        std::vector<std::string> rows;
        Grid& grid = *swap().grid();
        for (unsigned y = grid.height(); y-- > 0;) {
            std::string row;
            for (unsigned x = 0; x < grid.width(); ++x) {
                const Slot* slot = grid.slot(GridAddress(x, y));
                row += !slot ? ' ' : slot->fish() ? static_cast<char>('0' + slot->fish()->type()) : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }
    // The hand over the cell's middle, as a mouse motion there would put it.
    void pointAt(unsigned x, unsigned y) { swap().selector().setPosition(swap().grid()->cellPosition(x, y)); }
    void steps(unsigned count, float step = STEP) {
        for (unsigned i = 0; i < count; ++i) swap().update(step);
    }
    // The notes the scripts left, which are then forgotten.
    std::vector<std::string> takeNotes() {
        std::vector<std::string> taken;
        taken.swap(scriptNotes());
        return taken;
    }

    fishSwap::FishSwap* engine = nullptr;
};

}  // namespace fishswap_testing
