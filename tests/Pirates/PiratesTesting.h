#pragma once
// What the raft and cannon minigame's tests share: the minigame fixture on
// its test data (tests/fixtures/Pirates; minigame/GameFolderFixture.h), the
// engine made current and initialised on that data, levels read from script
// text, the tunables put back after each test, and the notes the data's
// procedures leave through the builtins "piratesTestNote" (a name) and
// "piratesTestRecord" (any value, as text).
// The asset database holds the raft floor's textures, the font "fontBig"
// (every glyph 10 wide and 20 high) and the page of the levels' default
// backdrop, "backgroundDayCloudyHigh".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesTunables.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "minigame/GameFolderFixture.h"
#include "support/AssetStubs.h"
#include "support/TestSupport.h"
#include "video/Layer.h"
#include "video/LayerManager.h"

namespace pirates_testing {

using minigame_testing::noteCount;
using minigame_testing::scriptNotes;
using minigame_testing::STEP;

class PiratesTest : public minigame_testing::GameFolderFixture {
protected:
    PiratesTest() : GameFolderFixture("Pirates", u"piratesTestNote", u"piratesTestRecord") {}

    void SetUp() override {
        kept = pirates::tunables();
        GameFolderFixture::SetUp();
        if (HasFatalFailure()) return;
        for (const char16_t* name : {u"raftFloor", u"raftFloorStrong", u"raftFloorEnd", u"stroke"}) addTexture(name);
        addFont(u"fontBig");
        // The levels' default backdrop, in its layer as in the game.
        video::LayerManager::instance().addLayer(new video::Layer(Symbol(u"backgroundInput")));
        auto* backdrop = new GUI::Page();
        bang::Dictionary definition;
        definition.insert(Symbol(u"name"), bang::Token(Symbol(u"backgroundDayCloudyHigh")));
        definition.insert(Symbol(u"layer"), bang::Token(Symbol(u"backgroundInput")));
        backdrop->read(definition);
        GUI::PageManager::instance()->addPage(backdrop);
    }
    void TearDown() override {
        if (pirates::Pirates* engine = pirates::currentEngine()) engine->engineShutdown();
        framework::deleteCurrentGameEngine();
        pirates::tunables() = kept;
        GameFolderFixture::TearDown();
    }

    // A font of the name whose glyphs 33 to 126 are 10 by 20, on a texture of its own.
    void addFont(const char16_t* name) { testing_support::addBlockFont(database, name); }

    // A skeleton of the name whose one node draws a picture `width` by
    // `height` on a texture of its own (both of the skeleton's name).
    void addPictureSkeleton(const char16_t* name, float width, float height) {
        addPicture(name, width, height);
        const std::string text = String(name).toUtf8();
        writeSkeleton(text, "( name: '" + text + "' root: ( name: 'picture' billboardChannel: ( billboard: ( prototype: '" +
                                text + "' ) ) ) )");
    }

    // The minigame's engine made current and initialised on the test data,
    // with the skeletons its ships' behaviours show.
    pirates::Pirates& startEngine() {
        addSkeleton(u"chickSwim", 1.5f);
        addSkeleton(u"chickSink", 2.0f);
        addSkeleton(u"shipTwoSail", 3.0f);
        addSkeleton(u"shipTwoSailSideShot", 0.75f);
        addSkeleton(u"shipTwoSailSink", 2.5f);
        auto* engine = new pirates::Pirates();
        framework::setCurrentGameEngine(engine);
        engine->engineInit();
        return *engine;
    }

    // The game data "pirates": one path "main" of one stage of `levels`
    // levels, each the file given; the player on level `level` of it.
    void playPath(unsigned levels, std::uint32_t level, const char16_t* file = u"level12.!") {
        GameFolderFixture::playPath(u"pirates", levels, level, file);
    }

    // A level of the engine read from the level dictionary's script text.
    pirates::Level& readLevel(pirates::Pirates& engine, const char16_t* levelScript) {
        engine.createLevel(Symbol::empty());
        pirates::Level* level = engine.level();
        level->read(dictionary(levelScript));
        return *level;
    }

    pirates::Tunables kept;
};

}  // namespace pirates_testing
