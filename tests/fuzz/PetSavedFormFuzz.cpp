// Pets as the player's profile holds them: a saved pet from any bytes (its
// kind, state, level, points, shell and the item's keys, with values of every
// type, wrong ones included) is made again by its kind and put on an island
// with food, a bed and another pet; it then lives for a few frames (sent to a
// base now and then), is clicked, picked up and dropped, drawn, priced, saved
// and made again, and is freed with the island's objects.
//
// Input form: a count byte of saved pets, each a dictionary (see
// FuzzDictionaryBytes.h) and a kind byte, then the numbers that drive them.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzDictionaryBytes.h"
#include "FuzzSupport.h"
#include "bang/FrameworkStartUp.h"
#include "bang/ScriptManager.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/ItemDatabase.h"
#include "item/ItemPet.h"
#include "item/ItemTypeRegistrations.h"
#include "video/DirectXCanvas.h"

namespace {

const char16_t* const PET_SAVED_KEYS[] = {
    u"state",  u"level",       u"eatPoints",   u"sleepPoints", u"playPoints", u"carapace",
    u"type",   u"translation", u"orientation", u"vars",        u"definition", u"taskSandDollars",
};
const char16_t* const PET_SAVED_SYMBOLS[] = {
    u"inEgg",     u"hatching", u"idle",  u"wander", u"seekFood",   u"eat",    u"seekSleep", u"sleep",
    u"wake",      u"play",     u"flock", u"grow",   u"held",       u"plucked", u"moveToBase", u"atBase",
    u"kiwi",      u"chameleon", u"tortoise", u"gecko", u"seeds",   u"",       u"dancing",   u"tortoiseCarapaceGold",
};
const char16_t* const PET_KIND_NAMES[] = {u"kiwi", u"chameleon", u"tortoise", u"gecko"};

// The island: sand left of x = 0, a lagoon right of it.
void makePetIsland(bang::ScriptManager& manager) {
    manager.defineProcedureFromText(
        String(u"[ ( name: 'petIsland' seaLevel: 0 seaFloor: -40 "
               u"    animalArea: ( center: [ 0 0 -100 ] extents: [ 300 200 200 ] ) "
               u"    regions: [ ( name: 'sand' type: 'land' "
               u"      lineMask: ( points: [ [ -400 0 100 ] [ 0 0 100 ] [ 0 0 -400 ] [ -400 0 -400 ] ] ) ) "
               u"    ( name: 'lagoon' type: 'water' "
               u"      lineMask: ( points: [ [ 0 0 100 ] [ 400 0 100 ] [ 400 0 -400 ] [ 0 0 -400 ] ] ) ) ] ) ]"),
        Symbol(u"defineIslands"));
    island::Islands::instance().defineIslands();
    bang::Dictionary profile;
    profile.insert(Symbol(u"definition"), bang::Token(Symbol(u"petIsland")));
    bang::Array islands;
    islands.append(bang::Token(profile));
    island::Islands::instance().read(islands);
    manager.globals().remove(Symbol(u"defineIslands"));
    item::registerItemTypes();
}

// The kinds: three pets of three levels, one without levels, their food and a bed.
void definePetKinds(bang::ScriptManager& manager) {
    const String levels =
        u"skeletons: ( small: ( inEgg: 'petEgg' hatching: 'petEgg' idle: 'petIdle' walk: 'petRun' run: 'petRun' "
        u"  stand: 'petIdle' eat: 'petEat' sleep: 'petIdle' wake: 'petIdle' grow: 'petIdle' ) ) "
        u"favoriteFood: 'seeds' cost: 30 "
        u"levels: [ ( eatGoal: 1 sleepGoal: 1 playGoal: 1 skeletonTable: 'small' biteTime: 0.1 "
        u"    idleBehaviors: [ ( skeleton: 'idle' durationRange: [ 0.1 0.5 ] ) ] "
        u"    playBehaviors: [ ( skeleton: 'idle' durationRange: [ 0 0.2 ] ) ] ) "
        u"  ( eatGoal: 1 sleepGoal: 0 playGoal: -1 skeletonTable: 'small' scale: 2 ) "
        u"  ( skeletonTable: 'missing' ) ] ";
    const String kinds = u"[ ( name: 'kiwi' type: 'kiwi' " + levels + u") ( name: 'chameleon' type: 'chameleon' " +
                         levels + u") ( name: 'tortoise' type: 'tortoise' " + levels +
                         u") ( name: 'gecko' type: 'gecko' ) ( name: 'seeds' type: 'petFood' foodValue: 3 ) "
                         u"( name: 'bed' comfortableForPet: 'true' ) ]";
    manager.defineProcedureFromText(kinds, Symbol(u"petKinds"));
    const bang::Token made = manager.runProcedure(Symbol(u"petKinds"));
    // Nothing stays in the long-lived script manager.
    manager.globals().remove(Symbol(u"petKinds"));
    if (made.type() != bang::TYPE_ARRAY) return;
    for (unsigned i = 0; i < made.array().size(); ++i)
        if (made.array().get(i).type() == bang::TYPE_DICT)
            item::ItemDatabase::instance().createDefinition(made.array().get(i).dictionary());
}

void placeKind(island::Island& island, Symbol name, const math::Vector3D& at) {
    item::ItemDefinition* kind = item::ItemDatabase::instance().definition(name);
    if (!kind) return;
    item::Item* made = kind->createItem();
    made->setPosition(at);
    island.insertObject(made);
}

math::Vector3D petPoint(fuzzing::DictionaryBytes& bytes) {
    const float x = bytes.number() * 10.0f;
    return math::Vector3D(x, -40.0f, bytes.number() * -10.0f);
}

void livePetLife(item::ItemPet& pet, fuzzing::DictionaryBytes& bytes, video::Canvas& canvas) {
    static const float steps[] = {0.0f, 0.016f, 0.1f, 0.5f, 2.0f, 301.0f};
    if (bytes.byte() % 4 == 0) {
        const math::Vector3D from = petPoint(bytes);
        const math::Vector3D to = petPoint(bytes);
        pet.sendToBase(from, to, bytes.number());
    }
    for (int frame = 0; frame < 12; ++frame) {
        const std::uint8_t action = bytes.byte();
        pet.update(steps[action % 6]);
        if (action % 7 == 0) pet.onClick(math::Vector2D(400.0f, 300.0f));
        if (action % 11 == 0) {
            pet.onPickedUp(nullptr);
            pet.onDropped(nullptr);
        }
        if (action % 13 == 0) pet.onPlayMode();
        pet.render3D(canvas, Symbol::empty());
    }
    pet.displayName();
    pet.isPickUpable();
    pet.sellPrice();
    if (bytes.byte() % 5 == 0) pet.pluckFromEgg();
    bang::Dictionary saved;
    pet.write(saved);
    std::unique_ptr<item::Item> again(item::Item::restore(saved));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzzing::answerMessageBoxes(), true);
    (void)ready;
    static bang::FrameworkStartUp startUp(false);
    static video::DirectXCanvas canvas;
    static const bool world = (makePetIsland(startUp.scriptManager()), true);
    (void)world;
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island) return 0;
    definePetKinds(startUp.scriptManager());

    fuzzing::DictionaryBytes bytes(data, size, PET_SAVED_KEYS, PET_SAVED_SYMBOLS);
    placeKind(*island, Symbol(u"seeds"), math::Vector3D(-100, -40, -100));
    placeKind(*island, Symbol(u"bed"), math::Vector3D(-150, -40, -80));
    placeKind(*island, Symbol(u"kiwi"), math::Vector3D(-120, -40, -100));
    const unsigned count = bytes.byte() % 4;
    for (unsigned i = 0; i < count; ++i) {
        bang::Dictionary saved = bytes.dictionary(1);
        if (bytes.byte() % 4 != 0)
            saved.insert(Symbol(u"definition"), bang::Token(Symbol(PET_KIND_NAMES[bytes.byte() % 4])));
        item::Item* restored = item::Item::restore(saved);
        auto* pet = dynamic_cast<item::ItemPet*>(restored);
        if (!pet) {
            delete restored;
            continue;
        }
        island->insertObject(pet);
        livePetLife(*pet, bytes, canvas);
    }
    canvas.flushBatch();
    // Nothing of the input stays: the island's objects go, then the kinds.
    while (island::Object* object = island->firstObject()) island->removeObject(object);
    item::ItemDatabase::destroyInstance();
    return 0;
}
