// The ice-cream parlour's records from any bytes: its options, a serving
// level's description and an inventory (wrong types and unknown names
// included), and the player's saved inventories as the profile holds them.
// The options are read and written back; the inventory is written and read
// back (the two must agree), grown by a flavour, a cone type and a topping,
// asked for a random cone and its ice-cream count, filed in the player's
// profile and loaded from it, before and after it is filed.
//
// Input form: the dictionaries, bytes and numbers in the order the target asks
// for them (see FuzzDictionaryBytes.h).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "FuzzDictionaryBytes.h"
#include "FuzzSupport.h"
#include "IceCreamParlour/source/Cone.h"
#include "IceCreamParlour/source/IceCreamParlourInventory.h"
#include "IceCreamParlour/source/IceCreamParlourLevelDescription.h"
#include "IceCreamParlour/source/IceCreamParlourOptions.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "framework/Framework.h"
#include "minigame/OptionTable.h"
#include "platform/System.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace {

const char16_t* const PARLOUR_KEYS[] = {
    u"timeToTakeOrderNormal", u"timeToReceiveOrderMonkey", u"scoopTime", u"customerSpawnDelay",
    u"includeTreatStation",   u"goal",                     u"expertGoal", u"failOnDroppedScoop",
    u"duration",              u"maxCustomers",             u"maxScoops",  u"customers",
    u"venue",                 u"cones",                    u"flavors",    u"toppings",
    u"inventory",             u"resort",                   u"0",          u"1",
    u"2",
};
const char16_t* const PARLOUR_SYMBOLS[] = {
    u"coneKid",    u"coneWaffle", u"sundaeBowl", u"vanilla", u"chocolate",    u"bubblegum", u"fish",
    u"banana",     u"none",       u"fudgeSauce", u"berrySauce", u"whippedCream", u"cherry",  u"granny",
    u"mafia",      u"monkey",     u"orca",       u"walrus",  u"resort",       u"",          u"true",
    u"false",
};

class ParlourFuzzApplication : public Framework {
public:
    String applicationName() override { return String(u"Marova2"); }
};

// Once per process: an application and a player in a documents folder among
// the scratch files.
void setUpParlourRecords() {
    static bool done = false;
    if (done) return;
    done = true;
    fuzzing::answerMessageBoxes();
    const fuzzing::ScratchFile marker("documents");
    platform::setEnvironmentVariable(
        "XDG_DATA_HOME", (std::filesystem::path(marker.path().toUtf8()).parent_path() / "documents").string());
    Framework::setInstance(new ParlourFuzzApplication());
    user::UserManager& users = user::UserManager::instance();
    users.addProfile(String(u"Fuzz"));
    users.loadProfile(String(u"Fuzz"));
}

// An array of names picked by the bytes, now and then a value of another kind.
bang::Array fuzzNames(fuzzing::DictionaryBytes& bytes) {
    bang::Array names;
    const unsigned count = bytes.byte() % 8;
    for (unsigned i = 0; i < count; ++i)
        names.append(bytes.byte() % 9 == 0 ? bytes.value(2)
                                           : bang::Token(Symbol(PARLOUR_SYMBOLS[bytes.byte() % std::size(PARLOUR_SYMBOLS)])));
    return names;
}

// A decoded dictionary with the required keys mostly of the right type.
bang::Dictionary fuzzRecord(fuzzing::DictionaryBytes& bytes, std::initializer_list<const char16_t*> arrays) {
    bang::Dictionary record = bytes.dictionary(1);
    for (const char16_t* key : arrays)
        if (bytes.byte() % 4 != 0) record.insert(Symbol(key), bang::Token(fuzzNames(bytes)));
    if (bytes.byte() % 4 != 0)
        record.insert(Symbol(u"venue"), bang::Token(Symbol(PARLOUR_SYMBOLS[bytes.byte() % std::size(PARLOUR_SYMBOLS)])));
    return record;
}

// What the target asks of the records: a failure names its line.
void checkAt(bool holds, int line) {
    if (holds) return;
    std::fprintf(stderr, "IceCreamParlourRecordsFuzz.cpp:%d: a check failed\n", line);
    std::abort();
}
#define check(holds) checkAt((holds), __LINE__)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setUpParlourRecords();
    using namespace iceCreamParlour;
    fuzzing::DictionaryBytes bytes(data, size, PARLOUR_KEYS, PARLOUR_SYMBOLS);
    user::Profile& player = *user::UserManager::currentProfile();

    // The options: read, written, read back unchanged.
    resetOptions();
    const minigame::OptionList& table = optionTable();
    table.read(bytes.dictionary(1));
    bang::Dictionary written;
    table.write(written);
    for (std::size_t i = 0; i < table.count(); ++i) check(written.lookup(Symbol(table.key(i))) != nullptr);
    const std::string text = table.text();
    table.read(written);
    check(table.text() == text);

    // A level's description, its fields used.
    LevelDescription description;
    description.read(fuzzRecord(bytes, {u"customers"}));
    unsigned kinds = 0;
    for (std::int32_t kind = -1; kind <= 7; ++kind) kinds += description.allowsCustomerKind(kind) ? 1u : 0u;
    check(kinds <= 7);
    volatile float fields = description.duration() + description.customerSpawnDelay() +
                            static_cast<float>(description.maxScoops() + description.maxCustomers() +
                                               description.goal() + description.expertGoal());
    (void)fields;

    // An inventory: written and read back alike, grown and asked.
    const bang::Dictionary level = fuzzRecord(bytes, {u"cones", u"flavors", u"toppings"});
    Inventory inventory(level);
    bang::Dictionary inventoryWritten;
    inventory.write(inventoryWritten);
    const Inventory readBack(inventoryWritten);
    check(readBack.venue() == inventory.venue() && readBack.flavorCount() == inventory.flavorCount() &&
          readBack.coneCount() == inventory.coneCount() && readBack.toppingCount() == inventory.toppingCount() &&
          readBack.countIceCreamFlavors() == inventory.countIceCreamFlavors());
    inventory.addFlavor(flavorFromName(Symbol(PARLOUR_SYMBOLS[bytes.byte() % std::size(PARLOUR_SYMBOLS)])));
    inventory.addCone(Cone::typeFromName(Symbol(PARLOUR_SYMBOLS[bytes.byte() % std::size(PARLOUR_SYMBOLS)])));
    inventory.addTopping(toppingFromName(Symbol(PARLOUR_SYMBOLS[bytes.byte() % std::size(PARLOUR_SYMBOLS)])));
    const Cone::Type cone = inventory.randomCone();
    check(cone == Cone::NO_TYPE || inventory.hasCone(cone));
    check(inventory.countIceCreamFlavors() <= inventory.flavorCount());

    // The player's record as a profile may hold it, then this inventory filed
    // in it and the level's inventory loaded from it.
    const Symbol game(u"iceCreamParlour");
    if (bytes.byte() & 1) {
        bang::Dictionary record = bytes.dictionary(0);
        if (bytes.byte() & 1) record.insert(Symbol(u"inventory"), bang::Token(bytes.dictionary(0)));
        player.storeSubDictionary(game, record);
    }
    const std::uint32_t levelIndex = bytes.byte() % 3;
    const Symbol venue = inventory.venue();
    std::unique_ptr<Inventory> loaded = loadInventory(venue, levelIndex, level);
    const Cone::Type loadedCone = loaded->randomCone();
    check(loadedCone == Cone::NO_TYPE || loaded->hasCone(loadedCone));
    check(loaded->countIceCreamFlavors() <= loaded->flavorCount());
    saveInventory(venue, levelIndex, inventory);
    check(hasSavedInventory(venue, levelIndex));
    loaded = loadInventory(venue, levelIndex, level);
    check(loaded->flavorCount() == inventory.flavorCount() && loaded->coneCount() == inventory.coneCount() &&
          loaded->toppingCount() == inventory.toppingCount());

    player.storeSubDictionary(game, bang::Dictionary());
    resetOptions();
    return 0;
}
