// The parlour's scoop-stacking challenge from any bytes: the seven object
// definitions (their collision spheres' places and sizes from the bytes), the
// level file (camera, pitch, background, scene, goal, birds: each key of any
// type now and then, mostly its own form) and an upgrade offer (mostly of its
// own form) are read; then a few hundred fixed steps run with cursor moves
// and clicks at points from the bytes, the toucan's and the balloons' delays
// run out now and then, the offer is chosen now and then, and everything is
// drawn now and then. Every flight, crash, toucan and balloon must end.
//
// Input form: the dictionaries, bytes and numbers in the order the target
// asks for them (see FuzzDictionaryBytes.h).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzDictionaryBytes.h"
#include "FuzzMinigame.h"
#include "IceCreamParlourFuzzing.h"
#include "IceCreamParlour/source/ChallengeLevel.h"
#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/IceCreamParlourInventory.h"
#include "IceCreamParlour/source/IceCreamParlourOptions.h"
#include "IceCreamParlour/source/Upgrade.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/Framework.h"
#include "framework/GameEngine.h"
#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "math/Point.h"
#include "minigame/GameData.h"
#include "platform/System.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/SizedWindow.h"

namespace {

const char16_t* const CHALLENGE_KEYS[] = {
    u"cameraPosition", u"cameraPitch", u"background", u"scene", u"scoopGoal", u"includeBirds", u"pages",
    u"levelCompleteCharacter", u"items", u"mode", u"options", u"flavors",
};
const char16_t* const CHALLENGE_SYMBOLS[] = {
    u"false", u"true", u"add", u"addAuto", u"flavor", u"topping", u"cone", u"vanilla", u"chocolate",
    u"fish", u"banana", u"cherry", u"coneWaffle", u"sundaeBowl", u"",
};

// The cues the objects run: each takes its argument dictionary and ends.
const char16_t* const CUES[] = {
    u"scoopLanded", u"challengeCombo", u"sandDollarBalloonPopped", u"cherryTop", u"toucanHit", u"scoopCrashed",
};

// Once per process: the parlour's game data of one path whose third level is
// the challenge, before the player among the scratch files.
user::Profile& fuzzPlayer() {
    return fuzzing::scratchPlayer(
        [] { fuzzing::defineOneStageGame(u"iceCreamParlour", {u"level0.!", u"level1.!", u"level2.!"}, 2); });
}

String numberText(float value) { return bang::Token(value).toDisplayString(); }

// A collision sphere of the object's frame from the bytes.
String sphere(fuzzing::DictionaryBytes& bytes) {
    String text(u"( center: [ ");
    for (int i = 0; i < 3; ++i) {
        text.concat(numberText(bytes.number()));
        text.concat(u" ");
    }
    text.concat(u"] radius: ");
    text.concat(numberText(bytes.number()));
    text.concat(u" )");
    return text;
}

// The seven definitions with every behaviour the objects ask for, the
// toss's step short; their spheres from the bytes.
String objectDefinitions(fuzzing::DictionaryBytes& bytes) {
    static const char16_t* const FLAVORS[] = {u"vanilla",    u"chocolate",       u"strawberry", u"mintChocolateChip",
                                              u"butterPecan", u"neapolitan",     u"cookiesAndCream",
                                              u"rockyRoad",  u"peppermint",      u"bubblegum"};
    const auto behaviors = [](std::initializer_list<const char16_t*> names, const char16_t* step) {
        String text(u"behaviors: [ ( name: 'default' steps: [ ( ) ] ) ");
        for (const char16_t* name : names) {
            text.concat(u"( name: '");
            text.concat(name);
            text.concat(u"' steps: [ ");
            text.concat(step);
            text.concat(u" ] ) ");
        }
        text.concat(u"] ");
        return text;
    };
    const auto spheres = [&](unsigned count) {
        String text(u"collisionSpheres: [ ");
        for (unsigned i = 0; i < count; ++i) text.concat(sphere(bytes));
        text.concat(u" ] ");
        return text;
    };
    String scoops(u"behaviors: [ ( name: 'default' steps: [ ( ) ] ) ");
    for (const char16_t* flavor : FLAVORS) {
        for (const char16_t* suffix : {u"", u"Stacked"}) {
            scoops.concat(u"( name: '");
            scoops.concat(flavor);
            scoops.concat(suffix);
            scoops.concat(u"' steps: [ ( ) ] ) ");
        }
    }
    scoops.concat(u"] ");
    String text(u"[ ( name: 'challengeScoop' ");
    text.concat(scoops);
    text.concat(spheres(bytes.byte() % 3));
    text.concat(u") ( name: 'challengeCone' ");
    text.concat(behaviors({}, u"( )"));
    text.concat(u") ( name: 'challengeHoratio' ");
    text.concat(behaviors({u"worried", u"relieved", u"shocked", u"wince", u"cower", u"balancingSlow", u"balancingFast"},
                          u"( duration: 0.5 )"));
    text.concat(u") ( name: 'challengeScooper' controller: 'challengeScooper' ");
    text.concat(behaviors({u"toss", u"catch", u"celebrateSmall"}, u"( duration: 0.2 )"));
    text.concat(spheres(bytes.byte() % 3));
    text.concat(u") ( name: 'challengeCherry' ");
    text.concat(behaviors({}, u"( )"));
    text.concat(u") ( name: 'toucan' ");
    text.concat(behaviors({u"hit"}, u"( )"));
    text.concat(spheres(bytes.byte() % 4));
    text.concat(u") ( name: 'sandDollarBalloon' ");
    text.concat(behaviors({}, u"( )"));
    text.concat(spheres(bytes.byte() % 3));
    text.concat(u") ]");
    return text;
}

bang::Token threeNumbers(float x, float y, float z) {
    bang::Array array;
    for (float value : {x, y, z}) array.append(bang::Token(value));
    return bang::Token(array);
}

// The level file: keys of any type from the bytes, then mostly the level's own form.
bang::Dictionary levelFrom(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary level = bytes.dictionary(2);
    const auto sometimes = [&](const char16_t* key, const bang::Token& value) {
        if (bytes.byte() % 5 != 0) level.insert(Symbol(key), value);
    };
    // Mostly a camera that looks at the play plane from in front of it.
    {
        const bool anyDistance = bytes.byte() % 4 == 0;
        const float x = bytes.number();
        const float y = bytes.number();
        const float z = anyDistance ? bytes.number() : 60.0f + bytes.byte() % 80;
        sometimes(u"cameraPosition", threeNumbers(x, y, z));
    }
    sometimes(u"cameraPitch", bang::Token(bytes.byte() % 3 == 0 ? bytes.number() : 0.0f));
    sometimes(u"scoopGoal", bang::Token(bytes.byte() % 3 == 0 ? bytes.number() : static_cast<float>(bytes.byte() % 8)));
    sometimes(u"includeBirds", bang::Token(Symbol(bytes.byte() % 2 == 0 ? u"false" : u"true")));
    if (bytes.byte() % 8 == 0) level.insert(Symbol(u"background"), bang::Token(Symbol(u"noSuchPage")));
    return level;
}

}  // namespace

namespace {

// An upgrade offer mostly of its own form, its options among the level's names.
bang::Dictionary offerFrom(fuzzing::DictionaryBytes& bytes) {
    return iceCreamParlour_fuzzing::offerFrom(bytes, u"Pick one", [&] {
        bang::Array options;
        const unsigned count = bytes.byte() % 5;
        for (unsigned i = 0; i < count; ++i)
            options.append(bang::Token(Symbol(CHALLENGE_SYMBOLS[bytes.byte() % std::size(CHALLENGE_SYMBOLS)])));
        return bang::Token(options);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace iceCreamParlour;
    video::DirectXCanvas& canvas = fuzzing::minigameCanvas();
    user::Profile& player = fuzzPlayer();

    fuzzing::DictionaryBytes bytes(data, size, CHALLENGE_KEYS, CHALLENGE_SYMBOLS);
    resetOptions();
    options().failOnDroppedScoop = bytes.byte() % 2 == 0;
    auto* engine = new IceCreamParlour();
    framework::setCurrentGameEngine(engine);
    bang::ScriptManager& scripts = engine->scriptManager();
    for (const char16_t* cue : CUES) scripts.defineProcedureFromText(String(u"pop"), Symbol(cue));
    scripts.defineProcedureFromText(objectDefinitions(bytes), Symbol(u"defineMinigameObjects"));
    engine->defineObjects();

    player.setGamePath(Symbol(u"iceCreamParlour"), Symbol(u"main"));
    player.setGameLevel(Symbol(u"iceCreamParlour"), 2);
    engine->createLevel(Symbol(u"challenge"));
    ChallengeLevel& level = *engine->challengeLevel();
    level.read(levelFrom(bytes));
    level.begin();
    Inventory inventory(bytes.dictionary(1));
    Upgrade offer(offerFrom(bytes), &inventory);

    framework::Input& input = *framework::Input::instance();
    fuzzing::playFrames(
        level, canvas, 300, 50,
        [&](int) {
            const std::uint8_t what = bytes.byte();
            const int pointX = fuzzing::windowPixel(bytes.byte() * 4.0f, 800.0f);
            const int pointY = fuzzing::windowPixel(bytes.byte() * 3.0f, 600.0f);
            const math::Point point(pointX, pointY);
            input.setMousePosition(point);
            fuzzing::pointAt(level, point, what % 3 == 0);
            if (what % 29 == 1) level.setToucanDelay(0.0f);
            if (what % 31 == 2) level.setBalloonDelay(0.0f);
            if (!offer.isDone() && what % 16 == 5) offer.chooseFirst();
            return fuzzing::FRAME_STEP;
        },
        [&](int) {
            offer.update(fuzzing::FRAME_STEP);
            scripts.update(10000, fuzzing::FRAME_STEP);
            scripts.removeHalted();
        });
    (void)level.isComplete();
    (void)level.isFailed();
    framework::deleteCurrentGameEngine();
    player.storeSubDictionary(Symbol(u"iceCreamParlour"), bang::Dictionary());
    resetOptions();
    return 0;
}
