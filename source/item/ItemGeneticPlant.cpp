// item::ItemGeneticPlant: a seed that sprouts, grows, blooms and breeds.

#include "item/ItemGeneticPlant.h"

#include <algorithm>
#include <string>

#include "animal/Animal.h"
#include "animation/Skeleton.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "framework/VideoServices.h"
#include "island/Area.h"
#include "island/GameServices.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/ViewController.h"
#include "item/ItemDatabase.h"
#include "item/ItemPickups.h"
#include "item/ItemPicture.h"
#include "math/BoundsCollector.h"
#include "math/Random.h"
#include "math/Range.h"
#include "plant/DNA.h"
#include "plant/Plant.h"
#include "platform/Clock.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace item {

namespace {

// Used as the source name in every warning this file gives.
constexpr const char16_t* GENETIC_PLANT_SOURCE = u"source/item/ItemGeneticPlant.cpp";
constexpr const char16_t* GENETIC_PLANT_READER = u"item::ItemGeneticPlant::read";
// A seed left lying on the island sprouts after half an hour; a sprout not
// watered within a day of the seed's making dies.
constexpr std::int64_t SEED_SPROUTS_AFTER_SECONDS = 1800;
// Both limits are measured in platform::calendarSeconds() since m_creationTime, not in update
// time.
constexpr std::int64_t SPROUT_DIES_AFTER_SECONDS = 86400;
// How long the sprout's fading picture shows once the plant grows.
constexpr float SPROUT_FADE_OUT_SECONDS = 0.84f;
// Each breeding tries up to this many random cells for a spot, then gives up until the timer runs
// out again.
constexpr int BREEDING_SPOT_TRIES = 20;

// Indexed by state from SEED up to NONE. Read and write convert states to and from these names, so
// the order must follow the enum.
const char16_t* const GENETIC_PLANT_STATE_NAMES[] = {u"seed", u"sprout", u"sproutDie", u"grow", u"mature"};

Symbol geneticPlantSkeleton(const char16_t* name) { return Symbol(name); }

// Each plant waits a random 5 to 10 seconds between tries to breed.
float newBreedTimer() { return math::FloatRange(5.0f, 10.0f).random(); }

// May be null. Callers that use it without a check depend on a check made earlier.
island::Island* geneticPlantIsland() { return island::Islands::instance().currentIsland(); }

// Whether the point shows in the window at the island's own view (not panned,
// not zoomed). The island clears away what lies wholly outside the window
// whenever play starts on it, a saved game's items too: a seed landing out of
// view would be lost with the next load. Without a window, every point shows.
bool inIslandView(island::Island& island, const math::Vector3D& point) {
    const Size2D window = framework::videoServices().windowSize();
    // A window with no width or height, or an island without a definition, counts every point as
    // shown.
    if (window.w <= 0 || window.h <= 0 || !island.definition()) return true;
    video::Camera camera = island.camera();
    // The default view controller is applied to a local camera, so the island's own camera is left
    // unchanged.
    island::ViewController().apply(camera, island.definition()->cameraFieldOfView());
    const math::Vector2D at = camera.project(point);
    // The edges count as shown, so a point at exactly (0, 0) or at the window's far corner is in
    // view.
    return at.x >= 0.0f && at.y >= 0.0f && at.x <= static_cast<float>(window.w) &&
           at.y <= static_cast<float>(window.h);
}

void warnGeneticPlant(int line, const char* function, const String& message) {
    error::warning(GENETIC_PLANT_SOURCE, line, function, message, false);
}

// The decimal text as a signed 64-bit number; false for anything else.
bool parseCreationSeconds(const String& text, std::int64_t& out) {
    const std::string digits = text.toUtf8();
    std::size_t at = 0;
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) at = 1;
    // Rejects an empty text, a lone "-", and more than 18 digits. Eighteen nines is below the
    // largest signed 64-bit value, so value * 10 cannot overflow. For example, "-1800" gives
    // -1800, while "+5" or " 5" fails.
    if (at >= digits.size() || digits.size() - at > 18) return false;
    std::int64_t value = 0;
    for (; at < digits.size(); ++at) {
        if (digits[at] < '0' || digits[at] > '9') return false;
        value = value * 10 + (digits[at] - '0');
    }
    // out is written only on success, so on failure the caller keeps its old value.
    out = negative ? -value : value;
    return true;
}

}  // namespace

// The plant's element limit depends on the definition's name. A null definition gets the ordinary
// limit. The breed timer starts at random, and the creation time is now.
ItemGeneticPlant::ItemGeneticPlant(ItemGeneticPlantDefinition* definition, plant::DNA* dna, std::uint32_t seed,
                                   unsigned generation)
    : Item(definition),
      m_geneticDefinition(definition),
      m_plant(std::make_unique<plant::Plant>(
          dna,
          definition && definition->name() == Symbol(u"flowerGem") ? GEM_FLOWER_ELEMENT_LIMIT : ELEMENT_LIMIT,
          seed)),
      m_breedTimer(newBreedTimer()),
      m_creationTime(platform::calendarSeconds()),
      m_generation(generation) {
    setState(SEED);
}

ItemGeneticPlant::~ItemGeneticPlant() = default;

// ---- states -------------------------------------------------------------------------------------------

void ItemGeneticPlant::setState(std::int32_t state) {
    // Entering a state restarts its time. Setting the same state again changes nothing.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    // A sprout always stands upright.
    if (state == SPROUT) setRotation(0.0f);
}

void ItemGeneticPlant::plant() { setState(SPROUT); }

void ItemGeneticPlant::makeMature() {
    setState(MATURE);
    // A zero-length update follows the new destination maturity, so the plant takes it without any
    // time passing.
    m_plant->setDestinationMaturity(1.0f, true);
    m_plant->update(0.0f);
}

void ItemGeneticPlant::update(float dt) {
    Item::update(dt);
    m_stateTime += dt;
    island::Island* island = geneticPlantIsland();
    // On an underwater island every update counts as watering. A sprout turns GROW on its first
    // update there, and a growing plant is watered each frame.
    if (island && island->definition() && island->definition()->isUnderwater()) onWatered();
    const std::int64_t elapsed = platform::calendarSeconds() - m_creationTime;
    switch (m_state) {
    case SEED:
        // A held seed never sprouts, but the calendar time keeps running. A seed carried for 40
        // minutes sprouts on the first update after it is dropped.
        if (!isHeld() && elapsed > SEED_SPROUTS_AFTER_SECONDS) plant();
        break;
    case SPROUT:
        // The day counts from the seed's making, not from planting. A seed that sprouted at 1800
        // seconds has 84600 seconds left to be watered.
        if (elapsed > SPROUT_DIES_AFTER_SECONDS) setState(SPROUT_DIE);
        break;
    case SPROUT_DIE: {
        const animation::Skeleton* dying = ItemPicture::skeletonNamed(geneticPlantSkeleton(u"geneticPlantSproutDie"));
        // Removed once the dying picture has played, or at once if there is no such picture.
        if (!dying || dying->duration() < m_stateTime) markForRemoval();
        break;
    }
    case GROW:
        m_plant->update(dt);
        // GROW ends when the plant's maturity reaches 1. MATURE keeps updating the plant and
        // counts down to breeding.
        if (m_plant->maturity() >= 1.0f) setState(MATURE);
        break;
    case MATURE:
        m_plant->update(dt);
        m_breedTimer -= dt;
        // breed resets the timer first, so every early return waits a fresh 5 to 10 seconds.
        if (m_breedTimer <= 0.0f) breed();
        break;
    default:
        break;
    }
}

// ---- breeding ---------------------------------------------------------------------------------------

bool ItemGeneticPlant::breedingBlocked(const std::vector<ItemGeneticPlant*>& others) const {
    // Called only from breed, after breed has checked that the island exists.
    island::Island& island = *geneticPlantIsland();
    // Breeding waits while any other plant is a seed or a sprout, while any animal's first held
    // item is a genetic plant, or while any pollen is on the island. So pollen still in flight
    // holds back the next breeding.
    for (const ItemGeneticPlant* other : others)
        if (other->state() == SEED || other->state() == SPROUT) return true;
    for (animal::Animal* animal = island.firstAnimal(); animal; animal = island.nextAnimal(animal))
        if (dynamic_cast<ItemGeneticPlant*>(animal->firstHeld())) return true;
    for (Item* item = island.firstItem(); item; item = island.nextItem(item))
        if (dynamic_cast<const ItemPollen*>(item)) return true;
    return false;
}

void ItemGeneticPlant::breed() {
    m_breedTimer = newBreedTimer();
    if (!island::gameServices().purpleAndOrangeFlowerGrown()) return;
    island::Island* island = geneticPlantIsland();
    if (!island || !island->area() || !island->definition()) return;
    std::vector<ItemGeneticPlant*> others;
    for (Item* item = island->firstItem(); item; item = island->nextItem(item)) {
        auto* other = dynamic_cast<ItemGeneticPlant*>(item);
        if (other && other != this) others.push_back(other);
    }
    // A plant alone on the island does not breed.
    if (others.empty() || breedingBlocked(others)) return;

    island::Area& area = *island->area();
    bool found = false;
    math::Vector3D spot;
    for (int attempt = 0; attempt < BREEDING_SPOT_TRIES && !found; ++attempt) {
        spot = area.randomCellPosition();
        // A spot counts only if it is above sea level and shows in the island's own view.
        found = spot.y > island->definition()->seaLevel() && inIslandView(*island, spot);
    }
    if (!found) return;
    // The spot snaps to its cell's position when the area has a cell there.
    if (const island::AreaCell* cell = area.cellAt(spot)) spot = cell->position;

    ItemGeneticPlant& partner = *others[static_cast<std::size_t>(math::randomInt(0, static_cast<int>(others.size()) - 1))];
    // The unique_ptr owns the crossed DNA until the child takes it. On the early return below, the
    // DNA is deleted.
    std::unique_ptr<plant::DNA> childDNA(plant::DNA::cross(m_plant->dna(), partner.grownPlant().dna()));
    auto* childKind =
        dynamic_cast<ItemGeneticPlantDefinition*>(ItemDatabase::instance().definition(Symbol(u"customGeneticPlant")));
    if (!childKind) {
        warnGeneticPlant(__LINE__, "item::ItemGeneticPlant::breed",
                         u"There is no genetic plant definition 'customGeneticPlant'; the plants do not breed.");
        return;
    }
    const auto seed = static_cast<std::uint32_t>(math::random());
    auto* child = new ItemGeneticPlant(childKind, childDNA.release(), seed,
                                       std::max(partner.generation(), m_generation) + 1);
    launchPollen(child, spot, partner);
}

void ItemGeneticPlant::pollinate(ItemGeneticPlant& partner, const math::Vector3D& target, Symbol childDefinition,
                                 bool questFlag) {
    auto* childKind = dynamic_cast<ItemGeneticPlantDefinition*>(ItemDatabase::instance().definition(childDefinition));
    // A name with no definition, or one whose definition is not a genetic plant kind, makes
    // nothing.
    Item* made = childKind ? childKind->createItem() : nullptr;
    if (!made) {
        warnGeneticPlant(__LINE__, "item::ItemGeneticPlant::pollinate",
                         u"'" + childDefinition.toNonNullString() +
                             u"' makes no genetic plant; nothing is pollinated.");
        return;
    }
    made->setSpecial(questFlag);
    // The cast relies on a genetic plant definition's createItem making an ItemGeneticPlant.
    launchPollen(static_cast<ItemGeneticPlant*>(made), target, partner);
}

void ItemGeneticPlant::launchPollen(ItemGeneticPlant* child, const math::Vector3D& target,
                                    ItemGeneticPlant& partner) {
    // The child is owned here until the first pollen takes it. If the function returns early, the
    // child is deleted.
    std::unique_ptr<ItemGeneticPlant> carried(child);
    auto* pollenKind = dynamic_cast<ItemPollenDefinition*>(ItemDatabase::instance().definition(Symbol(u"pollen")));
    island::Island* island = geneticPlantIsland();
    if (!pollenKind || !island) {
        warnGeneticPlant(__LINE__, "item::ItemGeneticPlant::launchPollen",
                         u"There is no pollen definition 'pollen' (or no island); the seed is not sent.");
        return;
    }
    const math::Vector3D a = pollenLaunchPoint();
    const math::Vector3D b = partner.pollenLaunchPoint();
    const auto launch = [&](Item* plant, const math::Vector3D& start, const Color& color) {
        ItemPollen* pollen = pollenKind->createPollen(plant);
        pollen->setPosition(start);
        pollen->setFlight(start, target);
        pollen->setColor(color);
        island->insertObject(pollen);
    };
    // Two pollen fly to the same target, each starting at its own parent's crown and taking that
    // parent's inner flower color. Only this plant's pollen carries the child.
    launch(carried.release(), a, m_plant->dna().flower.colorInner);
    launch(nullptr, b, partner.grownPlant().dna().flower.colorInner);
    island->runScriptAt(Symbol(u"launchPollen"), a, true);
    island->runScriptAt(Symbol(u"launchPollen"), b, true);
}

math::Vector3D ItemGeneticPlant::pollenLaunchPoint() {
    island::Island* island = geneticPlantIsland();
    // Without an island the point is the plant's own position.
    if (!island) return position();
    math::Vector2D crown = m_plant->randomCrownPoint();
    crown *= m_geneticDefinition ? m_geneticDefinition->scale() : 1.0f;
    const math::Vector2D perspective = island->perspectiveScale(position());
    crown = math::Vector2D(crown.x * perspective.x, crown.y * perspective.y);
    if (orientation() == LEFT) crown.x = -crown.x;
    // The crown offset is scaled by the definition, then by the island's perspective at the plant,
    // and mirrored when the plant faces left. It is then taken off the projected position and
    // dropped to the ground. A crown point of (10, 40), scale 2 and perspective (0.5, 0.5) gives
    // (10, 40), or (-10, 40) when the plant faces left.
    return groundPointUnder(island->camera().project(position()) - crown);
}

// ---- saved form --------------------------------------------------------------------------------------

void ItemGeneticPlant::read(const bang::Dictionary& dictionary) {
    Item::read(dictionary);
    Symbol stateName;
    // The state is set directly, not through setState, so the state time and rotation stay as they
    // were. An unknown name gives NONE, and a missing key keeps the state from construction.
    if (bang::lookup(dictionary, Symbol(u"state"), bang::TYPE_SYMBOL, stateName, GENETIC_PLANT_READER)) {
        m_state = NONE;
        for (std::int32_t s = SEED; s < NONE; ++s)
            if (stateName == Symbol(GENETIC_PLANT_STATE_NAMES[s])) m_state = s;
    }
    bang::Dictionary grown;
    if (bang::lookup(dictionary, Symbol(u"plant"), bang::TYPE_DICT, grown, GENETIC_PLANT_READER))
        m_plant->read(db(), grown);
    String seconds;
    // If the text does not parse, m_creationTime keeps its value from construction, which is the
    // time of reading.
    if (bang::lookup(dictionary, Symbol(u"creationTime"), bang::TYPE_STRING, seconds, GENETIC_PLANT_READER) &&
        !parseCreationSeconds(seconds, m_creationTime))
        warnGeneticPlant(__LINE__, "item::ItemGeneticPlant::read",
                         u"The plant's \"creationTime\" '" + seconds + u"' is no whole number; it is kept as now.");
}

void ItemGeneticPlant::write(bang::Dictionary& dictionary) const {
    Item::write(dictionary);
    dictionary.insert(Symbol(u"state"),
                      bang::Token(Symbol(m_state >= SEED && m_state < NONE ? GENETIC_PLANT_STATE_NAMES[m_state]
                                                                           : u"none")));
    bang::Dictionary grown;
    m_plant->write(grown);
    dictionary.insert(Symbol(u"plant"), bang::Token(grown));
    const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(m_creationTime));
    dictionary.insert(Symbol(u"creationTime"), bang::Token(string::fromUtf8(std::to_string(low))));
}

// ---- item answers -----------------------------------------------------------------------------------

String ItemGeneticPlant::displayName() const {
    if (!m_geneticDefinition) return Item::displayName();
    switch (m_state) {
    case SPROUT:
    case SPROUT_DIE:
    case GROW:
        // A sprout, a dying sprout and a growing plant all show the sprout's name.
        return m_geneticDefinition->sproutDisplayName();
    case MATURE:
        return m_geneticDefinition->matureDisplayName();
    default:
        return Item::displayName();
    }
}

// Only a seed can be picked up.
bool ItemGeneticPlant::isPickUpable() const { return m_state == SEED; }

void ItemGeneticPlant::onPickedUp(animal::Animal* animal) {
    (void)animal;
    setHeld(true);
}

void ItemGeneticPlant::onDropped(animal::Animal* animal) {
    (void)animal;
    setHeld(false);
    // Dropping restarts the state time. A seed's sprouting goes by calendar time, so dropping does
    // not restart it.
    m_stateTime = 0.0f;
}

bool ItemGeneticPlant::canBeWatered() const { return m_state != SEED; }

void ItemGeneticPlant::onWatered() {
    // A watered sprout turns GROW, and the next check sees the new state, so the plant is watered
    // in the same call.
    if (m_state == SPROUT) setState(GROW);
    if (m_state == GROW) m_plant->water();
}

std::int32_t ItemGeneticPlant::sellPrice() const {
    // The generator is seeded from the creation time, so a plant is always offered the same price.
    // Generation counts above 5 multiply as 5: a generation 7 seed gets nextInt(10, 50) times 5.
    math::Random prices(static_cast<std::uint32_t>(static_cast<std::uint64_t>(m_creationTime)));
    switch (m_state) {
    case SEED:
        if (m_generation == 0) return Item::sellPrice();
        return prices.nextInt(10, 50) * static_cast<std::int32_t>(std::min(m_generation, 5u));
    case SPROUT:
        return 10;
    case SPROUT_DIE:
        return 1;
    case GROW:
    case MATURE:
        return prices.nextInt(50, 100) * static_cast<std::int32_t>(std::min(m_generation + 1, 5u));
    default:
        return Item::sellPrice();
    }
}

// ---- the picture ------------------------------------------------------------------------------------

bool ItemGeneticPlant::hitTest(const math::Vector2D& screenPoint) {
    math::Vector2D local;
    switch (m_state) {
    case GROW:
    case MATURE:
        // A screen point that cannot be mapped to the item's frame misses.
        return toItemFrame(screenPoint, local) && m_plant->hitTest(local);
    case SPROUT: {
        if (!toItemFrame(screenPoint, local)) return false;
        const ItemPicture sprout(geneticPlantSkeleton(u"geneticPlantSproutShake"), nullptr, animationTime());
        if (sprout.exists()) return sprout.hitTest(local, false);
        // With no sprout picture, a 40 by 60 box standing on the origin is hit instead.
        return math::Rectangle(-20.0f, 0.0f, 40.0f, 60.0f).contains(local);
    }
    case SPROUT_DIE:
        return false;
    default:
        return Item::hitTest(screenPoint);
    }
}

void ItemGeneticPlant::stateRectangles(std::vector<math::Rectangle>& out, bool unionOnly) const {
    out.clear();
    switch (m_state) {
    case SPROUT:
        out.push_back(ItemPicture::boundsAt(geneticPlantSkeleton(u"geneticPlantSproutShake"), nullptr, animationTime()));
        break;
    case SPROUT_DIE:
        out.push_back(math::Rectangle(position().x, position().y, 0.0f, 0.0f));
        break;
    case GROW:
    case MATURE: {
        // The collector gathers either one union box or every box, as unionOnly asks.
        math::BoundsCollector collector(!unionOnly, unionOnly);
        m_plant->collectBounds(collector);
        if (unionOnly) {
            if (collector.hasAny()) out.push_back(collector.bounds());
        } else {
            for (unsigned i = 0; i < collector.rectangles().size(); ++i) out.push_back(collector.rectangles().get(i));
        }
        break;
    }
    default:
        break;
    }
    const float scale = m_geneticDefinition ? m_geneticDefinition->scale() : 1.0f;
    // Every rectangle, from every state, is scaled by the definition's scale before it is placed
    // in the item's frame.
    for (math::Rectangle& r : out) r = localRectangle(r.m_x * scale, r.m_y * scale, r.m_w * scale, r.m_h * scale);
}

void ItemGeneticPlant::localBounds(math::Rectangle& bounds) const {
    if (m_state == SEED) {
        Item::localBounds(bounds);
        return;
    }
    std::vector<math::Rectangle> rectangles;
    stateRectangles(rectangles, true);
    // With no rectangles the bounds are a default rectangle.
    bounds = rectangles.empty() ? math::Rectangle() : rectangles.front();
}

void ItemGeneticPlant::boundingRectangles(std::vector<math::Rectangle>& out) const {
    if (m_state == SEED) {
        Item::boundingRectangles(out);
        return;
    }
    stateRectangles(out, false);
}

void ItemGeneticPlant::draw2D(video::Canvas& canvas) {
    pushFrame(canvas, position(), true);
    switch (m_state) {
    case SEED:
        ItemPicture(geneticPlantSkeleton(u"seedLarge"), nullptr, 0.0f).draw(canvas);
        break;
    case SPROUT: {
        // A sprout grows from nothing to full size over its first second. At 0.25 seconds it is
        // drawn at a quarter of its size.
        const float growIn = std::min(m_stateTime / 1.0f, 1.0f);
        canvas.pushMatrix();
        canvas.scaleXY(growIn, growIn);
        ItemPicture(geneticPlantSkeleton(u"geneticPlantSproutShake"), nullptr, animationTime()).draw(canvas);
        canvas.popMatrix();
        break;
    }
    case SPROUT_DIE:
        ItemPicture(geneticPlantSkeleton(u"geneticPlantSproutDie"), nullptr, m_stateTime).draw(canvas);
        break;
    case GROW:
        // The fading sprout is drawn before the plant, so the plant covers it for the first 0.84
        // seconds.
        if (m_stateTime < SPROUT_FADE_OUT_SECONDS)
            ItemPicture(geneticPlantSkeleton(u"geneticPlantSproutFadeOut"), nullptr, m_stateTime).draw(canvas);
        m_plant->render(canvas);
        break;
    case MATURE:
        m_plant->render(canvas);
        break;
    default:
        break;
    }
    popFrame(canvas);
}

}  // namespace item
