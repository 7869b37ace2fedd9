// The parlour's customers from any bytes: customer definitions (read through
// the engine's "defineCustomers", each key of any type, the "tip" rule any
// value or a procedure), an inventory and a level description. For every
// kind that is filed a thousand orders are made (every one must end and keep
// the order rules); then customers of each kind live through their states
// at the fixed step while a fake avatar takes their orders and hands them
// cones (right and wrong ones) and treats, and their stars, price, tip and
// cash are asked and their drawings made.
//
// Input form: the dictionaries, bytes and numbers in the order the target
// asks for them (see FuzzDictionaryBytes.h).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzDictionaryBytes.h"
#include "FuzzMinigame.h"
#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/Cash.h"
#include "IceCreamParlour/source/Cone.h"
#include "IceCreamParlour/source/Customer.h"
#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/IceCreamParlourInventory.h"
#include "IceCreamParlour/source/IceCreamParlourLevelDescription.h"
#include "IceCreamParlour/source/IceCreamParlourOptions.h"
#include "IceCreamParlour/source/Portable.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/GameEngine.h"
#include "video/SizedWindow.h"

namespace {

const char16_t* const CUSTOMER_KEYS[] = {
    u"name", u"bubbleTrailOffset", u"coneOffsetSatisfied", u"coneOffsetGone", u"enteringSkeleton",
    u"lickingSkeleton", u"leavingSkeleton", u"tippingSkeleton", u"outragedSkeleton", u"peekingBackgroundSkeleton",
    u"peekingForegroundSkeleton", u"timeToTakeOrder", u"timeToReceiveOrder", u"scoopCountPreferences", u"tip",
    u"duration", u"goal", u"expertGoal", u"customerSpawnDelay", u"maxCustomers", u"maxScoops", u"customers",
    u"venue", u"cones", u"flavors", u"toppings",
};
const char16_t* const CUSTOMER_SYMBOLS[] = {
    u"normal", u"granny", u"mafia", u"monkey", u"dolphin", u"seal", u"orca", u"walrus", u"coneKid", u"coneWaffle",
    u"sundaeBowl", u"vanilla", u"chocolate", u"strawberry", u"fish", u"banana", u"fudgeSauce", u"berrySauce",
    u"whippedCream", u"cherry", u"none", u"parlour", u"",
};
const char16_t* const KIND_NAMES[] = {u"normal", u"granny", u"mafia", u"monkey", u"dolphin", u"seal", u"orca", u"walrus"};
// Tip rules as the data may write them: the price and the share on the stack.
const char16_t* const TIP_RULES[] = {
    u"{ pop pop 2 }", u"{ swap pop }", u"{ }", u"{ pop pop -1 }", u"{ pop pop 'many' }",
    u"{ pop }", u"{ { } loop }", u"{ pop pop 100000000000 }",
};
// The cues a customer runs: each takes its argument and ends.
const char16_t* const CUES[] = {u"rightOrder", u"wrongOrder", u"earnedCash"};

void checkAt(bool holds, int line) {
    if (holds) return;
    std::fprintf(stderr, "IceCreamParlourCustomersFuzz.cpp:%d: a check failed\n", line);
    std::abort();
}
#define check(holds) checkAt((holds), __LINE__)

// What a script file would hold for the value.
String scriptText(const bang::Token& value) { return value.toDisplayString(); }

// An array of names picked by the bytes, now and then a value of another kind.
bang::Token names(fuzzing::DictionaryBytes& bytes) {
    bang::Array picked;
    const unsigned count = bytes.byte() % 10;
    for (unsigned i = 0; i < count; ++i)
        picked.append(bytes.byte() % 9 == 0
                          ? bytes.value(2)
                          : bang::Token(Symbol(CUSTOMER_SYMBOLS[bytes.byte() % std::size(CUSTOMER_SYMBOLS)])));
    return bang::Token(picked);
}

// A definition's dictionary: keys of any type, mostly a name, times and
// preferences of their types, and a tip rule that is any value or none.
bang::Dictionary definitionFrom(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary definition = bytes.dictionary(1);
    if (bytes.byte() % 5 != 0)
        definition.insert(Symbol(u"name"), bang::Token(Symbol(KIND_NAMES[bytes.byte() % std::size(KIND_NAMES)])));
    if (bytes.byte() % 3 != 0) definition.insert(Symbol(u"timeToTakeOrder"), bang::Token(bytes.number()));
    if (bytes.byte() % 3 != 0) definition.insert(Symbol(u"timeToReceiveOrder"), bang::Token(bytes.number()));
    if (bytes.byte() % 3 != 0) {
        bang::Array weights;
        const unsigned count = bytes.byte() % 7;
        for (unsigned i = 0; i < count; ++i) weights.append(bang::Token(bytes.number()));
        definition.insert(Symbol(u"scoopCountPreferences"), bang::Token(weights));
    }
    const std::uint8_t tip = bytes.byte();
    if (tip % 4 == 0) definition.insert(Symbol(u"tip"), bytes.value(1));
    return definition;
}

// The tip rule goes in as the script text would have it.
String definitionText(const bang::Dictionary& definition, fuzzing::DictionaryBytes& bytes) {
    String text = scriptText(bang::Token(definition));
    const std::uint8_t rule = bytes.byte();
    if (rule % 4 == 0 || definition.lookup(Symbol(u"tip"))) return text;
    // "( ... )" with "tip: { ... }" before the closing parenthesis.
    String withTip(text.text(), text.numChars() > 0 ? text.numChars() - 1 : 0);
    withTip.concat(u" tip: ");
    withTip.concat(TIP_RULES[rule % std::size(TIP_RULES)]);
    withTip.concat(u" )");
    return withTip;
}

// Whether the order keeps the rules whatever the inventory.
void checkOrder(const iceCreamParlour::Cone& order, bool monkey, std::uint32_t maxScoops) {
    using namespace iceCreamParlour;
    check(order.scoopCount() <= maxScoops && order.scoopCount() <= 6);
    check(order.scoopCount() > 0 || order.toppingCount() == 0);
    if (monkey) check(order.type() == Cone::SUNDAE_BOWL && (order.scoopCount() == 0 || order.scoop(0) == BANANA));
    Topping last = NONE;
    for (unsigned s = 0; s < order.scoopCount(); ++s) {
        if (monkey) check(order.scoop(s) != FISH);
        if (s > 0) check(order.scoop(s) != order.scoop(s - 1));
    }
    for (unsigned t = 0; t < order.toppingCount(); ++t) {
        check(toppingCanFollow(last, order.topping(t)));
        last = order.topping(t);
    }
}

// A cone a fake avatar might bring: the order, or something near it.
std::unique_ptr<iceCreamParlour::Portable> broughtItem(const iceCreamParlour::Customer& customer,
                                                       std::uint8_t choice) {
    using namespace iceCreamParlour;
    if (choice % 3 == 0) return makeTreat();
    const Cone& order = *customer.order().cone();
    auto cone = std::make_unique<Cone>(order.type());
    for (unsigned s = 0; s < order.scoopCount(); ++s) cone->addScoop(order.scoop(s));
    for (unsigned t = 0; t < order.toppingCount(); ++t) cone->addTopping(order.topping(t));
    if (choice % 3 == 1) cone->addScoop(VANILLA);   // wrong
    return std::make_unique<Portable>(std::move(cone));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace iceCreamParlour;
    // Every tip rule ends soon.
    video::DirectXCanvas& canvas = fuzzing::minigameCanvas();

    fuzzing::DictionaryBytes bytes(data, size, CUSTOMER_KEYS, CUSTOMER_SYMBOLS);
    resetOptions();
    auto* engine = new IceCreamParlour();
    framework::setCurrentGameEngine(engine);
    bang::ScriptManager& scripts = engine->scriptManager();
    for (const char16_t* cue : CUES) scripts.defineProcedureFromText(String(u"pop"), Symbol(cue));

    // The definitions as the engine's script leaves them.
    String array(u"[ ");
    const unsigned definitionCount = bytes.byte() % 6;
    for (unsigned i = 0; i < definitionCount; ++i) {
        const bang::Dictionary definition = definitionFrom(bytes);
        array.concat(definitionText(definition, bytes));
        array.concat(u" ");
    }
    if (bytes.byte() % 8 == 0) array.concat(u"7 ");
    array.concat(u"]");
    scripts.defineProcedureFromText(array, Symbol(u"defineCustomers"));
    engine->defineCustomers();

    bang::Dictionary levelRecord = bytes.dictionary(1);
    for (const char16_t* key : {u"cones", u"flavors", u"toppings", u"customers"})
        if (bytes.byte() % 4 != 0) levelRecord.insert(Symbol(key), names(bytes));
    if (bytes.byte() % 2 == 0) levelRecord.insert(Symbol(u"maxScoops"), bang::Token(bytes.number()));
    LevelDescription description;
    description.read(levelRecord);
    const Inventory inventory(levelRecord);

    const unsigned steps = 100 + bytes.byte() * 2;
    for (const char16_t* name : KIND_NAMES) {
        const CustomerDefinition* kind = engine->customerDefinition(Symbol(name));
        if (!kind) continue;
        check(kind->isValid());
        const bool monkey = kind->kind() == CUSTOMER_MONKEY;
        for (int i = 0; i < 1000; ++i) checkOrder(*makeOrder(*kind, description, inventory), monkey, description.maxScoops());

        Customer customer(*kind, description, inventory);
        Avatar avatar;
        customer.setState(Customer::ENTERING);
        customer.setState(Customer::WAITING_TO_ORDER);
        for (unsigned step = 0; step < steps; ++step) {
            const std::uint8_t what = bytes.byte();
            customer.update(0.033f);
            if (what % 5 == 0) {
                if (!avatar.isCarrying()) avatar.giveItem(broughtItem(customer, bytes.byte()));
                check(customer.interact(avatar));
            }
            if (what % 7 == 0) avatar.takeItem();
            const unsigned stars = customer.stars();
            check(stars <= 4);
            check(customer.patienceFraction() == customer.patienceFraction());
            check(customer.price() == 10 * customer.itemCount());
            if (what % 31 == 0) (void)customer.tip();
            if (what % 43 == 0) {
                customer.renderOverlays(canvas);
                customer.renderEnteringOrOutraged(canvas);
            }
            if (customer.state() == Customer::OUTRAGED || customer.state() == Customer::PAID) break;
        }
        (void)customer.tip();
        const std::unique_ptr<Cash> cash = customer.makeCash();
        check(cash->amount() == customer.price());
        check(cash->pictureCount() >= 1 && cash->pictureCount() <= 10);
    }
    canvas.flushBatch();
    scripts.haltAll();
    scripts.removeHalted();
    framework::deleteCurrentGameEngine();
    resetOptions();
    return 0;
}
