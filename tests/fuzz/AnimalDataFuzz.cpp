// Animal data from any bytes: the accessory attachments, the animal
// definitions (as "defineAnimals" leaves them), the interaction choices and a
// profile's "animalAI" records, values of every type, wrong ones included.
// The records answer their goals, level up and are saved and read back; the
// animals are put onto an island, pick actions, take an item of a kind made
// from the bytes, place and drop it, walk the clock and are taken off again.
//
// Input form (see FuzzDictionaryBytes.h): a count byte of attachments and
// their entries, a count byte of definitions and their entries, the choices'
// dictionary, the records' dictionary, the item kind's dictionary, then the
// numbers the animals are driven with.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzDictionaryBytes.h"
#include "FuzzSupport.h"
#include "animal/AccessoryAttachment.h"
#include "animal/Animal.h"
#include "animal/AnimalAI.h"
#include "animal/AnimalDatabase.h"
#include "animal/AnimalDefinition.h"
#include "bang/FrameworkStartUp.h"
#include "bang/ScriptManager.h"
#include "island/GameServices.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"

namespace {

const char16_t* const ANIMAL_KEYS[] = {
    u"name",          u"type",          u"head",          u"poses",          u"eyeNames",   u"eyeRange",
    u"skeleton",      u"shadow",        u"scripts",       u"scale",          u"actions",    u"waitActions",
    u"celebrateActions", u"action",     u"durationRange", u"throwSpeed",     u"jumpSpeed",  u"walkSpeed",
    u"swimSpeed",     u"defaultInteractions", u"attachments", u"swapHead",   u"accessoriesIncluded",
    u"attachmentsSupported", u"node",   u"parent",        u"positionAsChild", u"level",     u"points",
    u"query",         u"eat",           u"sleep",         u"play",           u"other",      u"default",
    u"stand",         u"monkey",        u"crab",          u"hannah",         u"horatio",    u"pickUpable",
    u"heldActions",   u"wornActions",   u"playAction",    u"playRestAction", u"accessoryAttachment",
    u"cost",          u"dropBeforeAttachLines",
};
const char16_t* const ANIMAL_SYMBOLS[] = {
    u"monkey", u"crab", u"hannah", u"horatio", u"animal", u"default", u"stand", u"held", u"worn", u"fixed",
    u"heldItem", u"hat", u"head", u"hand", u"false", u"true", u"", u"eat", u"shell",
};

// Hannah and Horatio live on the islands.
class Introduced : public island::GameServices {
public:
    bool hannahAndHoratioIntroduced() const override { return true; }
};

bang::Token procedureLeaving(const bang::Token& value) {
    bang::Array procedure;
    procedure.append(value);
    return bang::Token(procedure, true);
}

bang::Array arrayOf(fuzzing::DictionaryBytes& bytes) {
    bang::Array entries;
    const unsigned count = bytes.byte() % 5;
    for (unsigned i = 0; i < count; ++i)
        entries.append(bytes.byte() % 9 == 0 ? bytes.value(1) : bang::Token(bytes.dictionary(1)));
    return entries;
}

void exercise(animal::Animal& animal, item::ItemDefinition& kind, fuzzing::DictionaryBytes& bytes) {
    for (std::int32_t goal = 0; goal <= animal::GOAL_COUNT; ++goal)
        if (animal::AnimalAI* needs = animal.ai()) needs->addPoint(goal);
    animal.selectAction(Symbol(u"stand"));
    animal.selectBehaviorAction(bytes.byte() % 34);
    item::Item* shell = kind.createItem();
    const float shellX = bytes.number(), shellY = bytes.number(), shellZ = bytes.number();
    shell->setPosition(animal.position() + math::Vector3D(shellX, shellY, shellZ));
    island::Islands::instance().currentIsland()->insertObject(shell);
    const Symbol places[] = {Symbol(u"heldItem"), kind.accessoryAttachment(), Symbol(u"hat")};
    animal.attachItem(shell, places[bytes.byte() % 3]);
    animal.definition()->canHold(*shell);
    animal.definition()->canWear(*shell);
    animal.definition()->canUse(*shell);
    animal.setRotation(bytes.number());
    animal.setOrientation(bytes.byte() % 2);
    animal.positionAccessories();
    animal.update(0.033f);
    animal.nodePosition(Symbol(u"head"));
    math::Rectangle bounds;
    animal.localBounds(bounds);
    const float jumpX = bytes.number(), jumpY = bytes.number(), jumpZ = bytes.number();
    animal.canJump(animal.position(), math::Vector3D(jumpX, jumpY, jumpZ));
    animal.chooseDesire();
    animal.dropForHolding(kind);
    animal.dropForWearing(kind);
    animal.dropAllAccessories();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzzing::answerMessageBoxes(), true);
    (void)ready;
    static bang::FrameworkStartUp startUp(false);
    static const bool services = (island::installGameServices(std::make_unique<Introduced>()), true);
    (void)services;
    bang::ScriptManager& framework = startUp.scriptManager();
    bang::Dictionary& globals = framework.globals();

    fuzzing::DictionaryBytes bytes(data, size, ANIMAL_KEYS, ANIMAL_SYMBOLS);
    globals.insert(Symbol(u"defineAccessoryAttachments"), procedureLeaving(bang::Token(arrayOf(bytes))));
    globals.insert(Symbol(u"defineAnimals"), procedureLeaving(bang::Token(arrayOf(bytes))));
    globals.insert(Symbol(u"defineAnimalInteractionChoices"), procedureLeaving(bytes.value(0)));
    const bang::Dictionary records = bytes.dictionary(0);
    auto* kind = new item::ItemDefinition();
    kind->read(bytes.dictionary(1));
    item::ItemDatabase::instance().insertDefinition(kind);

    animal::defineAccessoryAttachments();
    animal::AnimalDatabase& animals = animal::AnimalDatabase::instance();
    animals.defineAnimals();
    animals.defineAnimalInteractionChoices();
    for (std::int32_t goal = 0; goal <= animal::GOAL_COUNT; ++goal) animals.interactionChoices(goal);
    animals.readAI(records);
    for (Symbol name : {Symbol(u"monkey"), Symbol(u"crab"), Symbol(u"hannah"), Symbol(u"horatio")}) {
        animal::AnimalAI* needs = animals.ai(name);
        if (!needs) continue;
        needs->neediestGoal();
        needs->isLevelComplete();
        needs->capacity(animal::GOAL_EAT);
        if (needs->isLevelComplete()) needs->levelUp();
    }
    bang::Dictionary saved;
    animals.writeAI(saved);
    animals.readAI(saved);

    // A small island of flat ground for the animals.
    bang::Dictionary flat;
    flat.insert(Symbol(u"name"), bang::Token(Symbol(u"flat")));
    bang::Array grid;
    grid.append(bang::Token(4.0f));
    grid.append(bang::Token(4.0f));
    flat.insert(Symbol(u"gridSize"), bang::Token(grid));
    bang::Array definitions;
    definitions.append(bang::Token(flat));
    globals.insert(Symbol(u"defineIslands"), procedureLeaving(bang::Token(definitions)));
    island::Islands& islands = island::Islands::instance();
    islands.defineIslands();
    bang::Dictionary profile;
    profile.insert(Symbol(u"definition"), bang::Token(Symbol(u"flat")));
    bang::Array profileIslands;
    profileIslands.append(bang::Token(profile));
    islands.read(profileIslands);
    if (island::Island* island = islands.currentIsland()) {
        animals.spawnAnimals(*island);
        for (island::Object* object = island->firstObject(); object; object = object->next())
            if (animal::Animal* animal = object->asAnimal()) exercise(*animal, *kind, bytes);
        animals.removeAnimals(*island);
    }

    island::Islands::destroyInstance();
    animal::AnimalDatabase::destroyInstance();
    animal::destroyAttachments();
    item::ItemDatabase::destroyInstance();
    // Nothing of the input stays in the long-lived script manager.
    for (const char16_t* name : {u"defineAccessoryAttachments", u"defineAnimals", u"defineAnimalInteractionChoices",
                                 u"defineIslands"})
        globals.remove(Symbol(name));
    return 0;
}
