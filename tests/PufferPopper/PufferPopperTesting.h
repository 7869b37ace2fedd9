#pragma once
// What the bubble-chain game's tests share: the minigame fixture on its test
// data (tests/fixtures/PufferPopper; minigame/GameFolderFixture.h), an 800 by
// 600 window for the levels' cameras, the engine made current and initialised
// on that data, challenge levels read from script text, the tunables put back
// after each test, and the notes the data's procedures leave through the
// builtins "pufferTestNote" (a name) and "pufferTestRecord" (any value, as
// text).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PufferPopper/source/ChallengeLevel.h"
#include "PufferPopper/source/PufferPopper.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "PufferPopper/source/PufferPopperTrack.h"
#include "bang/KorveldDatabase.h"
#include "framework/ListFile.h"
#include "minigame/GameFolderFixture.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "support/TestSupport.h"
#include "video/SizedWindow.h"

namespace pufferpopper_testing {

using minigame_testing::noteCount;
using minigame_testing::scriptNotes;
using minigame_testing::STEP;

class PufferPopperTest : public minigame_testing::GameFolderFixture {
protected:
    PufferPopperTest() : GameFolderFixture("PufferPopper", u"pufferTestNote", u"pufferTestRecord") {}

    void SetUp() override {
        kept = pufferPopper::options();
        GameFolderFixture::SetUp();
        if (HasFatalFailure()) return;
        pufferPopper::setPlacementSeed(77);
        pufferPopper::resetRevealTimer();
        video_testing::SizedWindow::install(800, 600);
        for (const char16_t* name : {u"fuzzyDot", u"bubbleCrab"}) addPicture(name, 32.0f, 32.0f);
    }
    void TearDown() override {
        if (pufferPopper::PufferPopper* engine = pufferPopper::currentEngine()) engine->engineShutdown();
        framework::deleteCurrentGameEngine();
        video::Window::destroyInstance();
        pufferPopper::options() = kept;
        pufferPopper::setPlacementSeed(std::nullopt);
        GameFolderFixture::TearDown();
    }

    // The particle systems of these names from the game's own data folder
    // (in place of any placeholders), so that the effects emit.
    void addDataParticleSystems(std::initializer_list<const char16_t*> names) {
        ParticleSystemFactory* factory = database->particleSystemFactory();
        testing_support::CaptureStream quiet;   // the pictures the test data lacks
        framework::forEachListedDictionary(
            u"addDataParticleSystems", string::fromUtf8(testing_support::sourcePath("data/config/particleSystems.!")),
            [&](unsigned, const bang::Dictionary& entry) {
                auto definition = std::make_unique<ParticleSystemDefinition>();
                definition->read(database, entry);
                for (const char16_t* name : names) {
                    if (definition->name() != Symbol(name)) continue;
                    factory->remove(definition->name());
                    factory->add(definition.release());
                    return;
                }
            });
        for (const char16_t* name : names) EXPECT_TRUE(factory->exists(Symbol(name))) << String(name).toUtf8();
    }

    // The engine made current and initialised on the test data.
    pufferPopper::PufferPopper& startEngine() {
        addSkeleton(u"challengePufferSwim", 1.0f, "puffer");
        addSkeleton(u"clamClose", 1.0f);
        addSkeleton(u"clamOpen", 1.0f);
        addSkeleton(u"shellSpin", 2.0f);
        addSkeleton(u"whirlpool", 2.0f);
        auto* engine = new pufferPopper::PufferPopper();
        framework::setCurrentGameEngine(engine);
        testing_support::CaptureStream quiet;   // the left-out definition's line
        engine->engineInit();
        return *engine;
    }

    // The game data "pufferPopper": one path "main" of one stage of `levels`
    // levels; the player on level `level` of it (the last of two or more is
    // the stage's challenge).
    void playPath(unsigned levels, std::uint32_t level) {
        GameFolderFixture::playPath(u"pufferPopper", levels, level, u"challenge.!");
    }

    // The engine current on a challenge level read from the level
    // dictionary's script text.
    pufferPopper::ChallengeLevel& readChallenge(const char16_t* levelScript) {
        pufferPopper::PufferPopper& engine = pufferPopper::currentEngine() ? *pufferPopper::currentEngine() : startEngine();
        playPath(2, 1);
        engine.createLevel(Symbol(u"challenge"));
        pufferPopper::ChallengeLevel* level = engine.challengeLevel();
        level->read(dictionary(levelScript));
        return *level;
    }

    // The engine current on a normal level read from the level dictionary's
    // script text (the player on an ordinary level of the path).
    pufferPopper::Level& readLevel(const char16_t* levelScript) {
        pufferPopper::PufferPopper& engine = pufferPopper::currentEngine() ? *pufferPopper::currentEngine() : startEngine();
        playPath(2, 0);
        engine.createLevel(Symbol::empty());
        pufferPopper::Level* level = engine.normalLevel();
        level->read(dictionary(levelScript));
        return *level;
    }
    // Runs the engine's script processes (the "match" scripts among them).
    void runScripts() {
        if (pufferPopper::PufferPopper* engine = pufferPopper::currentEngine()) engine->scriptManager().update(1000000, STEP);
    }

    pufferPopper::Options kept;
};

}  // namespace pufferpopper_testing
