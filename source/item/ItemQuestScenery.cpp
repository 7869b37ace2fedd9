/*
 * Implements quest scenery whose look follows the game's task progress. Kinds with a fixed-scenery
 * definition snap to that position when added. The two task helpers compare a task's index with
 * the current one to decide what shows: the waterfall runs only after startWaterfall, the boulder
 * steps through states on mallet hits, the door marks quests still ahead, and the foliage draws
 * until clearSpiders is passed.
 */
#include "item/ItemQuestScenery.h"

#include <iterator>
#include <vector>

#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "island/GameServices.h"
#include "item/ItemPicture.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/RunningParticleSystems.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"
#include "video/Canvas.h"
#include "video/Renderable.h"

namespace item {

namespace {

// Only the unnamed pass counts as the main pass. A null or empty pass text means main, and any
// named pass skips these items.
bool isQuestSceneryMainPass(Symbol pass) { return !pass.text() || !pass.text()[0]; }

// The warm-up of a started waterfall before play begins.
constexpr float WATERFALL_WARM_UP_SECONDS = 2.5f;
constexpr float WATERFALL_WARM_UP_STEP = 1.0f / 30.0f;

// Indexed by the boulder's state numbers for both saving and parsing, so the order ties each name
// to its state.
const char16_t* const BOULDER_STATE_NAMES[] = {u"encased", u"cracked", u"revealing", u"revealed"};

// What a door node shows in place of its own content for one drawing: nothing
// (no billboard), or a billboard at a scale.
class DoorNodeOverride : public video::Renderable {
public:
    DoorNodeOverride(Billboard2D* billboard, float scale) : m_billboard(billboard), m_scale(scale) {}
    // A null billboard draws nothing, which hides the node. Otherwise the billboard is scaled
    // uniformly in x and y within the node's frame.
    void render(video::Canvas& canvas) override {
        if (!m_billboard) return;
        canvas.pushMatrix();
        canvas.scale(m_scale, m_scale, 1.0f);
        m_billboard->render(canvas);
        canvas.popMatrix();
    }

private:
    Billboard2D* m_billboard;
    float m_scale;
};

struct DoorQuest {
    const char16_t* task;
    const char16_t* gem;
    const char16_t* face;
    const char16_t* sadFace;
    float scale;
};

// Each row ties a task to the gem node hidden and the face node replaced by the sad-face
// billboard, at the given scale, while that task is ahead.
const DoorQuest DOOR_QUESTS[] = {
    {u"elderGame", u"gemRed", u"crabFace", u"crabStatueFaceSad", 1.0f},
    {u"hatchTurtles", u"gemGreen", u"monkeyFaceLeft", u"monkeyStatueFaceSad", 1.0f},
    {u"jellyfishDance", u"gemPurple", u"monkeyFaceRight", u"monkeyStatueFaceSad", 1.0f},
    {u"growPurpleAndOrangeFlower", u"gemBlue", u"penguinFaceRight", u"penguinStatueFaceSad", 3.0f},
    {u"startWaterfall", u"gemYellow", u"penguinFaceLeft", u"penguinStatueFaceSad", 3.0f},
};

// Items whose definition is not a fixed-scenery one keep their position.
void moveQuestSceneryToFixedPosition(Item& item) {
    if (auto* kind = dynamic_cast<const ItemFixedSceneryDefinition*>(item.definition()))
        item.setPosition(kind->fixedPosition());
}

}  // namespace

void ItemFixedSceneryDefinition::read(const bang::Dictionary& dictionary) {
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"fixedPosition"), bang::TYPE_ARRAY, m_fixedPosition,
                 u"item::ItemFixedSceneryDefinition::read");
}

// The current task is neither passed nor ahead; it counts as passed only once the current index
// has moved past it.
bool isQuestTaskPassed(Symbol task) {
    const island::GameServices& game = island::gameServices();
    return game.taskIndex(task) < game.currentTaskIndex();
}

bool isQuestTaskAhead(Symbol task) {
    const island::GameServices& game = island::gameServices();
    return game.currentTaskIndex() < game.taskIndex(task);
}

// ---- the cave waterfall ---------------------------------------------------------------------------

Item* ItemCaveWaterfallDefinition::createItem() { return new ItemCaveWaterfall(this); }

ItemCaveWaterfall::ItemCaveWaterfall(ItemCaveWaterfallDefinition* definition)
    : Item(definition),
      m_waterfallDefinition(definition),
      m_mist(createParticleSystem(Database::defaultDatabase(), Symbol(u"caveWaterfallMist"))) {}

ItemCaveWaterfall::~ItemCaveWaterfall() = default;

bool ItemCaveWaterfall::isStarted() { return isQuestTaskPassed(Symbol(u"startWaterfall")); }

void ItemCaveWaterfall::update(float dt) {
    const bool started = isStarted();
    // Both emitters follow the quest every frame, so passing startWaterfall turns them on without
    // any other signal.
    if (ParticleSystem* water = particleSystem()) water->setEmitterFlag(started);
    if (m_mist) {
        m_mist->setEmitterFlag(started);
        m_mist->update(dt);
    }
    Item::update(dt);
}

void ItemCaveWaterfall::onAdd() {
    Item::onAdd();
    moveQuestSceneryToFixedPosition(*this);
}

void ItemCaveWaterfall::onPlayMode() {
    Item::onPlayMode();
    ParticleSystem* water = particleSystem();
    // Only a started waterfall is warmed up, in steps of 1/30 second until 2.5 seconds are covered
    // (about 75 updates), so its particles are already spread when play begins.
    if (!water || !isStarted()) return;
    water->setEmitterFlag(true);
    for (float warmed = 0.0f; warmed < WATERFALL_WARM_UP_SECONDS; warmed += WATERFALL_WARM_UP_STEP)
        water->update(WATERFALL_WARM_UP_STEP);
}

void ItemCaveWaterfall::render3D(video::Canvas& canvas, Symbol pass) {
    if (!isQuestSceneryMainPass(pass)) return;
    // Only the main pass draws, and it draws the water through draw2D. The mist follows in its own
    // frame, offset from the item and scaled to half width and quarter height.
    draw2D(canvas);
    if (!m_mist) return;
    pushTurnedFrame(canvas, position() + math::Vector3D(-70.0f, -320.0f, 0.0f), rotation());
    canvas.scale(0.5f, 0.25f, 1.0f);
    m_mist->render(canvas);
    popFrame(canvas);
}

// ---- the crystal ----------------------------------------------------------------------------------

Item* ItemCrystalDefinition::createItem() { return new ItemCrystal(this); }

// ---- the crystal boulder ----------------------------------------------------------------------------

void ItemCrystalBoulderDefinition::read(const bang::Dictionary& dictionary) {
    static const char16_t* const BOULDER_READER = u"item::ItemCrystalBoulderDefinition::read";
    ItemFixedSceneryDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"skeletonEncased"), bang::TYPE_SYMBOL, m_skeletonEncased, BOULDER_READER);
    bang::lookup(dictionary, Symbol(u"skeletonFadeIn"), bang::TYPE_SYMBOL, m_skeletonFadeIn, BOULDER_READER);
    bang::lookup(dictionary, Symbol(u"skeletonExplode"), bang::TYPE_SYMBOL, m_skeletonExplode, BOULDER_READER);
    bang::lookup(dictionary, Symbol(u"skeletonGlow"), bang::TYPE_SYMBOL, m_skeletonGlow, BOULDER_READER);
}

Item* ItemCrystalBoulderDefinition::createItem() { return new ItemCrystalBoulder(this); }

ItemCrystalBoulder::ItemCrystalBoulder(ItemCrystalBoulderDefinition* definition)
    : Item(definition), m_boulderDefinition(definition) {
    setState(ENCASED);
}

void ItemCrystalBoulder::setState(std::int32_t state) {
    // Setting the same state again keeps the timer and skeleton. A change restarts m_timeInState
    // at zero.
    if (state == m_state) return;
    m_state = state;
    m_timeInState = 0.0f;
    switch (state) {
        case ENCASED: setSkeleton(m_boulderDefinition->skeletonEncased()); break;
        case CRACKED: setSkeleton(m_boulderDefinition->skeletonFadeIn()); break;
        case CRYSTAL_REVEALING:
        case CRYSTAL_REVEALED: setSkeleton(m_boulderDefinition->skeletonName()); break;
        default: break;
    }
}

void ItemCrystalBoulder::update(float dt) {
    m_timeInState += dt;
    if (m_state == CRYSTAL_REVEALING) {
        const animation::Skeleton* burst = ItemPicture::skeletonNamed(m_boulderDefinition->skeletonExplode());
        // The reveal ends once the explode skeleton's duration has passed. With a 1.2 second
        // burst, the update in which m_timeInState exceeds 1.2 switches to revealed. Without that
        // skeleton the duration is 0, so the next positive step ends it.
        if ((burst ? burst->duration() : 0.0f) < m_timeInState) setState(CRYSTAL_REVEALED);
    }
    Item::update(dt);
}

void ItemCrystalBoulder::onAdd() {
    Item::onAdd();
    moveQuestSceneryToFixedPosition(*this);
}

bool ItemCrystalBoulder::acceptsMallet() const { return m_state == ENCASED || m_state == CRACKED; }

// Two hits crack the boulder and then reveal it, each running its script before the state change.
// Hits in other states do nothing.
void ItemCrystalBoulder::onHitWithMallet() {
    if (m_state == ENCASED) {
        runScript(Symbol(u"hit"), bang::Dictionary());
        setState(CRACKED);
    } else if (m_state == CRACKED) {
        runScript(Symbol(u"reveal"), bang::Dictionary());
        setState(CRYSTAL_REVEALING);
    }
}

void ItemCrystalBoulder::draw2D(video::Canvas& canvas) {
    const bool glows = m_state == CRYSTAL_REVEALING || m_state == CRYSTAL_REVEALED;
    const auto drawLayer = [&](Symbol skeleton, float age) {
        pushTurnedFrame(canvas, position(), rotation());
        ItemPicture(skeleton, nullptr, age).draw(canvas);
        popFrame(canvas);
    };
    // While the crystal shows, the glow layer is drawn both beneath and above the item's own
    // drawing.
    if (glows) drawLayer(m_boulderDefinition->skeletonGlow(), animationTime());
    Item::draw2D(canvas);
    if (glows) drawLayer(m_boulderDefinition->skeletonGlow(), animationTime());
    if (m_state == CRYSTAL_REVEALING) drawLayer(m_boulderDefinition->skeletonExplode(), m_timeInState);
}

void ItemCrystalBoulder::read(const bang::Dictionary& dictionary) {
    Item::read(dictionary);
    Symbol name = Symbol::empty();
    if (!bang::lookup(dictionary, Symbol(u"state"), bang::TYPE_SYMBOL, name, u"item::ItemCrystalBoulder::read"))
        return;
    std::int32_t state = STATE_NONE;
    // An unknown name leaves STATE_NONE, which setState accepts without changing the skeleton.
    for (std::int32_t i = 0; i < STATE_NONE; ++i)
        if (name == Symbol(BOULDER_STATE_NAMES[i])) state = i;
    setState(state);
}

void ItemCrystalBoulder::write(bang::Dictionary& dictionary) const {
    Item::write(dictionary);
    // Out-of-range states write no state key, so the saved form then carries only the base item's
    // data.
    if (m_state >= 0 && m_state < STATE_NONE)
        dictionary.insert(Symbol(u"state"), bang::Token(Symbol(BOULDER_STATE_NAMES[m_state])));
}

// ---- the door ---------------------------------------------------------------------------------------

Item* ItemDoorElementsDefinition::createItem() { return new ItemDoorElements(this); }

void ItemDoorElements::onAdd() {
    Item::onAdd();
    moveQuestSceneryToFixedPosition(*this);
}

void ItemDoorElements::render3D(video::Canvas& canvas, Symbol pass) {
    if (!isQuestSceneryMainPass(pass)) return;
    // The door skeleton is shared, so it is posed here, and every override set below is cleared
    // after rendering.
    animation::Skeleton* door = ItemPicture::skeletonNamed(Symbol(u"dangerIslandDoorElements"));
    if (!door) return;
    door->pose(animationTime());
    KorveldDatabase* assets = db();
    DoorNodeOverride hidden(nullptr, 1.0f);
    // One face override per quest (they live until the door is drawn).
    std::unique_ptr<DoorNodeOverride> faces[std::size(DOOR_QUESTS)];
    std::vector<animation::Node*> overridden;
    for (std::size_t i = 0; i < std::size(DOOR_QUESTS); ++i) {
        const DoorQuest& quest = DOOR_QUESTS[i];
        // Only quests still ahead change the door; passed and current quests show their gem and
        // face as authored.
        if (!isQuestTaskAhead(Symbol(quest.task))) continue;
        if (animation::Node* gem = door->node(Symbol(quest.gem))) {
            gem->setOverride(&hidden);
            overridden.push_back(gem);
        }
        animation::Node* face = door->node(Symbol(quest.face));
        // Without a face node or a database, the gem may still be hidden but the face stays as it
        // is.
        if (!face || !assets) continue;
        faces[i] = std::make_unique<DoorNodeOverride>(assets->billboard2DManager()->billboard(Symbol(quest.sadFace)),
                                                      quest.scale);
        face->setOverride(faces[i].get());
        overridden.push_back(face);
    }
    canvas.pushMatrix();
    canvas.translate(400.0f, 300.0f, 0.0f);
    door->render(canvas);
    canvas.popMatrix();
    // The overrides point at this call's locals, so each one is removed before they go out of
    // scope.
    for (animation::Node* node : overridden) node->setOverride(nullptr);
}

Item* ItemDoorFoliageDefinition::createItem() { return new ItemDoorFoliage(this); }

void ItemDoorFoliage::onAdd() {
    Item::onAdd();
    moveQuestSceneryToFixedPosition(*this);
}

void ItemDoorFoliage::render3D(video::Canvas& canvas, Symbol pass) {
    const island::GameServices& game = island::gameServices();
    // The foliage draws while the current task is at or before clearSpiders, and disappears once
    // that task is passed.
    if (game.currentTaskIndex() <= game.taskIndex(Symbol(u"clearSpiders"))) Item::render3D(canvas, pass);
}

}  // namespace item
