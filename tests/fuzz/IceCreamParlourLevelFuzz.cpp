// The parlour's serving level (and, on the first level of a path, the
// tutorial) from any bytes: the level file (its description, "venue", the
// inventory lists, "tap", "upgrade" (mostly an offer of its own form) and
// pages, each key of any type now and then) is read by the engine's level
// with customer kinds whose waiting times come from the bytes; then a few hundred fixed steps run with mouse motion
// and clicks at points from the bytes, mostly on stations and customers, so
// that the avatar carries cones and treats between them, and everything is
// drawn now and then; an offer the script would close is chosen now and
// then. Making customers, the taps and every walk must end.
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
#include "IceCreamParlour/source/Counter.h"
#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/IceCreamParlourLevel.h"
#include "IceCreamParlour/source/IceCreamParlourOptions.h"
#include "IceCreamParlour/source/Parlour.h"
#include "IceCreamParlour/source/ParlourView.h"
#include "IceCreamParlour/source/Station.h"
#include "IceCreamParlour/source/Upgrade.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/Framework.h"
#include "framework/GameEngine.h"
#include "framework/InputEvent.h"
#include "math/Point.h"
#include "platform/System.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/SizedWindow.h"
#include "video/View2D.h"

namespace {

const char16_t* const LEVEL_KEYS[] = {
    u"duration", u"goal", u"expertGoal", u"customerSpawnDelay", u"maxCustomers", u"maxScoops", u"customers",
    u"venue", u"cones", u"flavors", u"toppings", u"tap", u"interTapDelay", u"sequence", u"upgrade", u"pages",
    u"action", u"levelCompleteCharacter",
};
const char16_t* const LEVEL_SYMBOLS[] = {
    u"cart", u"boat", u"parlour", u"resort", u"igloo", u"normal", u"granny", u"mafia", u"monkey", u"orca",
    u"coneKid", u"coneWaffle", u"sundaeBowl", u"vanilla", u"chocolate", u"strawberry", u"mintChocolateChip",
    u"fish", u"banana", u"fudgeSauce", u"berrySauce", u"whippedCream", u"cherry", u"",
};
const char16_t* const VENUES[] = {u"cart", u"boat", u"parlour", u"resort", u"igloo"};
const char16_t* const KINDS[] = {u"normal", u"granny", u"mafia", u"monkey", u"orca"};

// The cues the level's pieces run: each takes what it is given and ends.
const char16_t* const CUES[] = {
    u"stationClicked", u"stationScoopScoop", u"stationScoopLaunch", u"stationScoopLanded", u"bananaLaunch",
    u"fishLaunch",     u"parrotSquawk",      u"sauceLaunch",        u"eatGarbage",         u"tipCoinAcquired",
    u"rightOrder",     u"wrongOrder",        u"earnedCash",
};

bang::Token names(fuzzing::DictionaryBytes& bytes) {
    bang::Array picked;
    const unsigned count = bytes.byte() % 8;
    for (unsigned i = 0; i < count; ++i)
        picked.append(bytes.byte() % 11 == 0 ? bytes.value(2)
                                             : bang::Token(Symbol(LEVEL_SYMBOLS[bytes.byte() % std::size(LEVEL_SYMBOLS)])));
    return bang::Token(picked);
}

bang::Token numbers(std::initializer_list<float> values) {
    bang::Array array;
    for (float value : values) array.append(bang::Token(value));
    return bang::Token(array);
}

// An upgrade offer mostly of its own form, a few names its options.
bang::Dictionary offerFrom(fuzzing::DictionaryBytes& bytes) {
    return iceCreamParlour_fuzzing::offerFrom(bytes, u"Pick <b>one</b>", [&] { return names(bytes); });
}

// The level file: keys of any type from the bytes, then mostly the level's own form.
bang::Dictionary levelFrom(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary level = bytes.dictionary(1);
    const auto sometimes = [&](const char16_t* key, const bang::Token& value) {
        if (bytes.byte() % 6 != 0) level.insert(Symbol(key), value);
    };
    sometimes(u"duration", bang::Token(static_cast<float>(bytes.byte() % 40)));
    sometimes(u"goal", bang::Token(bytes.number()));
    sometimes(u"maxCustomers", bang::Token(static_cast<float>(bytes.byte() % 8)));
    sometimes(u"maxScoops", bang::Token(bytes.number()));
    sometimes(u"venue", bang::Token(Symbol(VENUES[bytes.byte() % std::size(VENUES)])));
    for (const char16_t* key : {u"customers", u"cones", u"flavors", u"toppings"}) sometimes(key, names(bytes));
    if (bytes.byte() % 4 != 0) {
        bang::Dictionary tap = bytes.dictionary(2);
        tap.insert(Symbol(u"interTapDelay"), bang::Token(bytes.number()));
        bang::Array sequence;
        const unsigned count = bytes.byte() % 4;
        for (unsigned i = 0; i < count; ++i) sequence.append(numbers({bytes.number(), bytes.number()}));
        tap.insert(Symbol(u"sequence"), bang::Token(sequence));
        level.insert(Symbol(u"tap"), bang::Token(tap));
    }
    if (bytes.byte() % 8 == 0) level.insert(Symbol(u"upgrade"), bang::Token(bytes.dictionary(1)));
    else if (bytes.byte() % 3 == 0) level.insert(Symbol(u"upgrade"), bang::Token(offerFrom(bytes)));
    return level;
}

// The customer kinds of the engine's script, with times from the bytes.
String customerKinds(fuzzing::DictionaryBytes& bytes) {
    String text(u"[ ");
    for (const char16_t* kind : KINDS) {
        if (bytes.byte() % 5 == 0) continue;
        text.concat(u"( name: '");
        text.concat(kind);
        text.concat(u"' timeToTakeOrder: ");
        text.concat(bang::Token(bytes.number()).toDisplayString());
        text.concat(u" timeToReceiveOrder: ");
        text.concat(bang::Token(bytes.number()).toDisplayString());
        text.concat(u" scoopCountPreferences: [ 1 1 1 ] tip: { pop pop ");
        text.concat(bang::Token(static_cast<float>(bytes.byte() % 6)).toDisplayString());
        text.concat(u" } ) ");
    }
    text.concat(u"]");
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace iceCreamParlour;
    video::DirectXCanvas& canvas = fuzzing::minigameCanvas();
    user::Profile& player = fuzzing::scratchPlayer();

    fuzzing::DictionaryBytes bytes(data, size, LEVEL_KEYS, LEVEL_SYMBOLS);
    resetOptions();
    options().includeTreatStation = bytes.byte() % 2 == 0;
    auto* engine = new IceCreamParlour();
    framework::setCurrentGameEngine(engine);
    // The view the engine gives itself when it starts: 32 pixels a unit, world
    // (0, 0) at the window's middle, y up.
    video::View2D& view = engine->view();
    view.m_flipY = 0;
    view.m_screenOrigin = math::Vector2D(400.0f, 300.0f);
    view.setSizes(math::Vector2D(25.0f, 18.75f), math::Vector2D(800.0f, 600.0f));
    bang::ScriptManager& scripts = engine->scriptManager();
    for (const char16_t* cue : CUES) scripts.defineProcedureFromText(String(u""), Symbol(cue));
    scripts.defineProcedureFromText(customerKinds(bytes), Symbol(u"defineCustomers"));
    engine->defineCustomers();

    // The first level of a path is the tutorial.
    player.setGameLevel(Symbol(u"iceCreamParlour"), bytes.byte() % 4 == 0 ? 0u : 1u);
    engine->createLevel(Symbol::empty());
    Level& level = *engine->normalLevel();
    level.read(levelFrom(bytes));

    fuzzing::playFrames(
        level, canvas, 400, 50,
        [&](int) {
            const std::uint8_t what = bytes.byte();
            const float atX = bytes.byte() * 4.0f;
            math::Vector2D at(atX, bytes.byte() * 3.0f);
            // Mostly on a station or a customer.
            if (Parlour* parlour = level.parlour(); parlour && what % 4 != 0 && parlour->stationCount() > 0)
                if (Station* station = parlour->station(bytes.byte() % parlour->stationCount()))
                    at = worldToScreen(station->position() + math::Vector2D(0.1f, 0.1f));
            fuzzing::pointAt(level, fuzzing::windowPoint(at), what % 3 == 0);
            // An offer left open for the script is chosen now and then.
            if (Upgrade* upgrade = level.upgrade(); upgrade && !upgrade->isDone() && what % 16 == 5) upgrade->chooseFirst();
            return fuzzing::FRAME_STEP;
        },
        [&](int) {
            scripts.update(10000, fuzzing::FRAME_STEP);
            scripts.removeHalted();
        });
    (void)level.isComplete();
    (void)level.isFailed();
    (void)level.bonusSandDollars();
    framework::deleteCurrentGameEngine();
    player.storeSubDictionary(Symbol(u"iceCreamParlour"), bang::Dictionary());
    resetOptions();
    return 0;
}
