/*
 * Implements the director frame: a name-keyed table of maker functions, the per-frame passes that
 * give each free animal of the current island an interaction, the request path from a query to the
 * manager, the routing of a press from a pick to the monkey's commands, the treasure and fish
 * draws, and the layout of instruction text. Every interaction made here is handed to the manager
 * given at construction. update runs the commanded, choice and idle passes in that order, and each
 * pass skips animals that already hold an interaction. A later pass therefore only sees animals
 * the earlier ones left free.
 */
#include "interaction/Director.h"

#include "animal/Animal.h"
#include "animal/Horatio.h"
#include "animal/Monkey.h"
#include "audio/Music.h"
#include "bang/KorveldDatabase.h"
#include "container/HashTable.h"
#include "error/XAssert.h"
#include "framework/InputEvent.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "interaction/InteractionArgs.h"
#include "island/GameServices.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/AttachLine.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "item/ItemFish.h"
#include "math/Box.h"
#include "math/Random.h"
#include "text/RichText.h"

namespace interaction {

namespace {

// A function-local static, so the table exists the first time any registration or lookup touches
// it, whatever the order in which static objects of other files are initialised.
container::HashTable<Symbol, DirectorMaker, container::Hash<Symbol>>& directorMakers() {
    static container::HashTable<Symbol, DirectorMaker, container::Hash<Symbol>> makers;
    return makers;
}

// The treasure tables: what a dig or a dive finds when it finds anything
// (three times in four), with relative weights.
struct DirectorTreasure {
    const char16_t* name;
    float digWeight;
    float snorkelWeight;  // 0: never found by a dive
};

// Dig weights sum to 12, so given a find, "sandDollars10" comes 4/12 of the time, or 0.75 × 1/3 =
// 1/4 of all digs. Dive weights sum to 9 over the four sand-dollar entries alone.
constexpr DirectorTreasure DIRECTOR_TREASURES[] = {
    {u"sandDollars1", 2.0f, 2.0f},  {u"sandDollars10", 4.0f, 4.0f}, {u"sandDollars100", 2.0f, 2.0f},
    {u"sandDollars1000", 1.0f, 1.0f}, {u"bottleBlue", 0.5f, 0.0f},  {u"bottlePurple", 0.5f, 0.0f},
    {u"bottleGreen", 0.5f, 0.0f},   {u"shell", 0.5f, 0.0f},         {u"shell2", 0.5f, 0.0f},
    {u"shell3", 0.5f, 0.0f},
};

constexpr float DIRECTOR_TREASURE_CHANCE = 0.75f;

Symbol chooseDirectorTreasure(bool dig) {
    // A draw of, say, 0.8 fails the test and yields nothing; only draws below 0.75 go on to the
    // table.
    if (!(math::randomFloat(0.0f, 1.0f) < DIRECTOR_TREASURE_CHANCE)) return Symbol::empty();
    minigame::WeightedTable<Symbol> table;
    for (const DirectorTreasure& treasure : DIRECTOR_TREASURES) {
        const float weight = dig ? treasure.digWeight : treasure.snorkelWeight;
        // Zero-weight entries are left out of the table, so a dive can only draw sand dollars.
        if (weight > 0.0f) table.addWeight(Symbol(treasure.name), weight);
    }
    return table.choose();
}

}  // namespace

// ---- the table of directors ---------------------------------------------------------------------

void registerDirector(Symbol name, DirectorMaker maker) {
    // A null maker removes the name instead of storing a null entry, so makeDirector never has a
    // null maker to call.
    if (maker)
        directorMakers().insert(name, maker);
    else
        directorMakers().remove(name);
}

void unregisterDirector(Symbol name) { directorMakers().remove(name); }

void clearDirectors() { directorMakers().clear(); }

Director* makeDirector(Symbol name, InteractionManager& manager) {
    // An unregistered name yields a null maker, and then null without calling anything.
    DirectorMaker maker = directorMakers().findPointer(name);
    return maker ? maker(manager) : nullptr;
}

// ---- the frame ------------------------------------------------------------------------------------

Director::Director(InteractionManager& manager) : m_manager(manager) {}

Director::~Director() = default;

island::Island* Director::currentIsland() const { return island::Islands::instance().currentIsland(); }

void Director::update(float dt) {
    (void)dt;
    // Only music that exists is muted: the game loads it at start-up.
    if (audio::MusicManager::exists()) {
        // The mute state is set again every frame, so a director whose silencesSoundscape turns
        // false gets its music back on the next update.
        if (silencesSoundscape())
            audio::MusicManager::instance()->mute(-1.0f);
        else
            audio::MusicManager::instance()->unmute();
    }
    // The order matters: commanded animals must be claimed before the choice pass could give them
    // something of the director's own.
    commandedPass();
    choosePass();
    idlePass();
}

void Director::commandedPass() {
    island::Island* island = currentIsland();
    if (!island) return;
    static const Symbol AWAIT_USER(u"awaitUser");
    for (animal::Animal* animal = island->firstAnimal(); animal; animal = island->nextAnimal(animal)) {
        // Skips animals that are busy or not commanded; a commanded animal only gets new work once
        // its previous interaction is gone.
        if (animal->currentInteraction() || !animal->isCommanded()) continue;
        item::AttachLine* line = animal->currentAttachLine();
        item::Item* owner = line ? line->item() : nullptr;
        // An animal on an attach line whose line belongs to an item takes that item's interaction
        // instead of waiting for the user.
        if (owner)
            m_manager.add(owner->interactionForAnimal(animal));
        else
            startForAnimal(AWAIT_USER, *animal);
    }
}

void Director::choosePass() {
    island::Island* island = currentIsland();
    if (!island) return;
    // chooseNext may start nothing; such an animal stays free and the idle pass catches it.
    for (animal::Animal* animal = island->firstAnimal(); animal; animal = island->nextAnimal(animal))
        if (!animal->currentInteraction()) chooseNext(*animal);
}

void Director::idlePass() {
    island::Island* island = currentIsland();
    if (!island) return;
    static const Symbol IDLE(u"idle");
    for (animal::Animal* animal = island->firstAnimal(); animal; animal = island->nextAnimal(animal))
        if (!animal->currentInteraction()) startForAnimal(IDLE, *animal);
}

bool Director::startForAnimal(Symbol queryName, animal::Animal& animal) {
    InteractionQuery* query = InteractionQueryRegistry::instance().find(queryName);
    if (!query) return false;
    InteractionArgsAnimal args(&animal);
    // Level INTERRUPT_NONE and a false userInitiated flag mark these as the director's own
    // fallbacks.
    InteractionArgs* validated = query->validate(args, INTERRUPT_NONE);
    if (!validated) return false;
    Interaction* made = query->create(validated, false);
    if (!made) return false;
    m_manager.add(made);
    return true;
}

// ---- requests ---------------------------------------------------------------------------------------

bool Director::requestInteraction(InteractionQuery& query, InteractionArgs& args, std::int32_t level) {
    InteractionArgs* validated = query.validate(args, level);
    if (!validated) return false;
    // Only the user level makes the interaction user-initiated; director-level requests do not.
    Interaction* made = query.create(validated, level == INTERRUPT_USER);
    if (!made) return false;
    m_manager.add(made);
    return true;
}

bool Director::requestInteraction(Symbol queryName, InteractionArgs& args, std::int32_t level) {
    InteractionQuery* query = InteractionQueryRegistry::instance().find(queryName);
    return query && requestInteraction(*query, args, level);
}

void Director::idle(animal::Animal& animal) {
    static const Symbol IDLE(u"idle");
    InteractionArgsAnimal args(&animal);
    // A refused idle is reported through the assertion handler, but execution continues with the
    // animal's current interaction unchanged.
    if (!requestInteraction(IDLE, args, INTERRUPT_DIRECTOR))
        error::reportFailedAssertion(u"requestInteraction( query, InteractionArgsAnimal( animal ), INTERRUPT_DIRECTOR )",
                                     u"interaction/Director", __LINE__, "interaction::Director::idle", nullptr);
}

// ---- the animals and items by name ------------------------------------------------------------

animal::Animal* Director::animalNamed(Symbol name) const {
    island::Island* island = currentIsland();
    return island ? island->animalNamed(name) : nullptr;
}

animal::Monkey* Director::monkey() const {
    static const Symbol name(u"monkey");
    // dynamic_cast gives null when an animal named "monkey" is not a Monkey, so callers must check
    // the result.
    return dynamic_cast<animal::Monkey*>(animalNamed(name));
}

animal::Animal* Director::crab() const {
    static const Symbol name(u"crab");
    return animalNamed(name);
}

animal::Monkey* Director::hannah() const {
    static const Symbol name(u"hannah");
    return dynamic_cast<animal::Monkey*>(animalNamed(name));
}

animal::Horatio* Director::horatio() const {
    static const Symbol name(u"horatio");
    return dynamic_cast<animal::Horatio*>(animalNamed(name));
}

void Director::removeItemsNamed(Symbol name) {
    island::Island* island = currentIsland();
    if (!island) return;
    std::vector<item::Item*> items;
    island->itemsNamed(name, items);
    // Example: the task delivers "barrel" and the island holds three barrels, one of them from the
    // task; only that one is marked. For a name the task does not deliver, all three are marked.
    const bool delivered = island::gameServices().currentTaskDelivers(name);
    for (item::Item* item : items)
        if (!delivered || item->isTaskDelivery()) item->markForRemoval();
}

// ---- the player's clicks ------------------------------------------------------------------------------

bool Director::handleInput(const framework::Event& event) {
    animal::Monkey* monkey = this->monkey();
    // The monkey's interaction sees every event kind first, not only presses.
    if (monkey && monkey->currentInteraction() && monkey->currentInteraction()->handleInput(event)) return true;
    if (event.kind() != framework::Event::MOUSE_BUTTON_DOWN) return false;
    island::Island* island = currentIsland();
    // Without a definition there is no animal area to test picks against, so the press is not
    // consumed.
    if (!island || !island->definition()) return false;

    const math::Vector2D position = event.position();
    return handlePress(island->pickAt(position, monkey), position);
}

bool Director::handlePress(const island::PickResult& pick, const math::Vector2D& position) {
    island::Island* island = currentIsland();
    if (!island || !island->definition()) return false;
    animal::Monkey* monkey = this->monkey();
    const math::Box& area = island->definition()->animalArea();
    bool waterOk = pick.surfaceHit && area.contains(pick.surfacePoint);
    bool groundOk = pick.groundHit && area.contains(pick.groundPoint);
    bool planeOk = pick.planeHit && area.contains(pick.planePoint);

    island::Object* object = pick.object;
    if (object) {
        // An item the island shows faded lets the click through to what lies under it.
        item::Item* item = object->asItem();
        // A faded item is dropped from the pick, so the press falls through to the water, ground
        // or plane behind it.
        if (item && item->occlusionLevel() != 0) object = nullptr;
    }
    if (object) {
        const bool objectInArea = area.contains(pick.objectPoint);
        // An object nearer than the water or ground hides them. Example: surface at distance 50
        // and object at 30 turns waterOk off.
        if (pick.surfaceDistance > pick.objectDistance) waterOk = false;
        if (pick.groundDistance > pick.objectDistance) groundOk = false;
        if (objectInArea) planeOk = false;
        // The object's own click may consume the press even when there is no monkey.
        if (object->onClick(position)) return true;
        // Without a monkey nothing is commanded, and only the object's own
        // click may consume the press.
        if (!monkey) return false;
        // Commands on an object are offered only when its hit point lies inside the animal area.
        if (objectInArea) {
            if (item::Item* item = object->asItem()) {
                if (monkey->commandOnItem(item, pick.objectPoint)) return true;
            } else if (object->asAnimal()) {
                if (monkey->commandOnAnimal(object)) return true;
            }
        }
    }
    if (!monkey) return false;

    const math::Vector3D& ground = pick.groundPoint;
    const math::Vector3D& water = pick.surfacePoint;
    if (waterOk && groundOk) {
        // Whichever of ground and water is nearer gets its commands tried first. Dig and walk
        // apply to the ground point, while water and put-down use the water point.
        if (pick.groundDistance < pick.surfaceDistance) {
            if (monkey->commandDig(ground) || monkey->commandOnWater(water) || monkey->commandOnGround(ground) ||
                monkey->commandPutDown(water))
                return true;
        } else if (monkey->commandOnWater(water) || monkey->commandDig(ground) || monkey->commandPutDown(water) ||
                   monkey->commandOnGround(ground)) {
            return true;
        }
    } else if (waterOk) {
        if (monkey->commandOnWater(water) || monkey->commandPutDown(water)) return true;
    } else if (groundOk) {
        if (monkey->commandDig(ground) || monkey->commandOnGround(ground)) return true;
    }
    // The press is consumed even when no command took it and the plane point is outside the area,
    // as long as a monkey exists.
    if (planeOk) monkey->commandMoveTo(pick.planePoint);
    return true;
}

// ---- treasure and catches -------------------------------------------------------------------------

Symbol Director::chooseDigTreasure() { return chooseDirectorTreasure(true); }

Symbol Director::chooseSnorkelTreasure() { return chooseDirectorTreasure(false); }

Symbol Director::chooseFishCatch(bool includeBig) {
    static const Symbol MOBY(u"fishMoby");
    item::ItemDatabase& database = item::ItemDatabase::instance();
    std::vector<Symbol> names;
    database.definitionNames(names);
    minigame::WeightedTable<Symbol> table;
    for (Symbol name : names) {
        // "fishMoby" is excluded here whatever its definition says about size.
        if (name == MOBY) continue;
        const auto* fish = dynamic_cast<const item::ItemFishDefinition*>(database.definition(name));
        if (!fish || (fish->isBig() && !includeBig)) continue;
        // Every eligible fish gets weight 1, so the draw is uniform among them.
        table.addWeight(name, 1.0f);
    }
    // No fish to catch: nothing is caught.
    return table.empty() ? Symbol::empty() : table.choose();
}

// ---- the instruction text -----------------------------------------------------------------------------

void Director::layoutInstruction(text::RichText& out, const String& text, const math::Vector2D& point) {
    out.style().setFont(db(), Symbol(u"fontBig"));
    out.style().setScale(math::Vector2D(0.7f, 0.7f));
    out.style().setDropShadow(true);
    out.style().setDropShadowColor(Color(0.0f, 0.0f, 0.0f, 0.3f));
    out.style().setDropShadowPosition(math::Vector2D(3.0f, -3.0f));
    out.setAlignment(text::RichText::ALIGN_CENTER);
    out.setWrapWidth(780.0f);
    out.setText(text);
    const math::Rectangle bounds = out.bounds();
    // Example: point (400, 300) and bounds 200 × 40 give position (300, 320), so the text's width
    // is centred on the point and it is shifted by half its height.
    out.setPosition(point.x - bounds.m_w * 0.5f, point.y + bounds.m_h * 0.5f);
    // The clamped position is applied as a second step, because clamping needs the bounds measured
    // at the first placement.
    const math::Vector2D clamped = out.clampToScreen(10.0f, 10.0f);
    out.setPosition(clamped.x, clamped.y);
}

void Director::drawInstruction(video::Canvas& canvas, const String& text, const math::Vector2D& point) {
    // A fresh RichText is laid out on every draw, so nothing of the layout is cached between
    // frames.
    text::RichText instruction;
    layoutInstruction(instruction, text, point);
    instruction.render(canvas);
}

}  // namespace interaction
