#pragma once
// What the animal tests share, on top of the island test kit:
// - a data folder with near-empty script libraries for the animals' script
//   managers, the loading procedures written as script text, and the animal
//   database, the attachment table and the screens taken back after every
//   test;
// - an island of flat ground (height 0) with a walking grid, the fixed camera;
// - skeletons read from script text and filed with the asset database, and a
//   texture and billboard prototype "dot" for them to draw;
// - doubles: game services with a shop, sand dollars and the progression;
//   an interaction of a name; a behaviour of a kind that logs what the animal
//   asks of it; item kinds read from script text whose items log their
//   notifications, updates and drawing.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animal/AccessoryAttachment.h"
#include "animal/Animal.h"
#include "animal/AnimalDatabase.h"
#include "animal/AnimalDefinition.h"
#include "animal/Behavior.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "framework/VideoServices.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Serializer.h"
#include "interaction/Interaction.h"
#include "island/GameServices.h"
#include "island/Island.h"
#include "island/IslandTesting.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"
#include "texture/TextureSimple.h"
#include "texture/TextureTesting.h"
#include "video/Billboard2DManager.h"
#include "video/Canvas.h"
#include "video/RendererServices.h"

namespace animal_testing {

using namespace island_testing;

inline std::string utf8(Symbol name) { return name.text() ? String(name.text()).toUtf8() : std::string(); }

// What the animal tests log, one line each, across the doubles.
inline std::vector<std::string> g_animalLog;

// ---- doubles ------------------------------------------------------------------------------------

class TestGameServices : public island::GameServices {
public:
    void registerGameBuiltins(bang::Dictionary& system, bool remove) override {
        if (!remove) system.insert(Symbol(u"gameBuiltinProbe"), bang::Token(1.0f));
    }
    void offeredItemNames(std::vector<Symbol>& names) override { names = offered; }
    std::int32_t sandDollars() const override { return money; }
    bool hannahAndHoratioIntroduced() const override { return introduced; }
    void resetTaskToPlayingStart() override {
        if (taskReset) taskReset();
    }

    std::vector<Symbol> offered;
    std::int32_t money = 0;
    bool introduced = false;
    // What the current task does when it goes back to its playing start.
    std::function<void()> taskReset;
};

class TestInteraction : public interaction::Interaction {
public:
    explicit TestInteraction(const char16_t* name) : m_name(name) {}
    Symbol name() const override { return m_name; }
    bool interruptibleAtLevel1() override { return level1; }
    bool interruptibleAtLevel2() override { return level2; }

    bool level1 = false;
    bool level2 = false;

private:
    Symbol m_name;
};

// A behaviour of any kind: it logs "begin <tag>", "update <tag>" and
// "end <tag>", runs the hook given for its update, and can have a look target.
class TestBehavior : public animal::Behavior {
public:
    TestBehavior(animal::Animal& animal, std::int32_t kind, std::string tag)
        : animal::Behavior(animal), m_kind(kind), m_tag(std::move(tag)) {}
    std::int32_t kind() const override { return m_kind; }
    void begin() override {
        animal::Behavior::begin();
        g_animalLog.push_back("begin " + m_tag);
    }
    void update(float dt) override {
        animal::Behavior::update(dt);
        g_animalLog.push_back("update " + m_tag);
        if (onUpdate) onUpdate();
    }
    void end() override {
        g_animalLog.push_back("end " + m_tag);
        animal::Behavior::end();
    }
    bool hasLookTarget() const override { return looks; }
    math::Vector3D lookTarget() const override { return target; }
    bool involvesItemNamed(Symbol name) const override { return name == itemName; }
    bool isUsingItem(const item::Item* item) const override { return item && item == used; }

    std::function<void()> onUpdate;
    bool looks = false;
    math::Vector3D target;
    Symbol itemName;
    const item::Item* used = nullptr;

private:
    std::int32_t m_kind;
    std::string m_tag;
};

// An item that logs "<name> picked up", "<name> dropped", "<name> drawn"
// (main pass), "<name> shadow" and "<name> seats <animal> at <segment>
// <fraction> still <posture> moving <movement>" (the animal's line seat as the
// item hears of its new occupant), and whose update runs a hook.
class LoggingItem : public item::Item {
public:
    using item::Item::Item;
    void onPickedUp(animal::Animal* animal) override {
        item::Item::onPickedUp(animal);
        g_animalLog.push_back(utf8(definitionName()) + " picked up");
    }
    void onDropped(animal::Animal* animal) override {
        item::Item::onDropped(animal);
        g_animalLog.push_back(utf8(definitionName()) + " dropped");
    }
    void render3D(video::Canvas& canvas, Symbol layer) override {
        if (!layer.text() || !layer.text()[0]) g_animalLog.push_back(utf8(definitionName()) + " drawn");
        item::Item::render3D(canvas, layer);
    }
    void renderShadow(video::Canvas&) override { g_animalLog.push_back(utf8(definitionName()) + " shadow"); }
    void onOccupantAdded(animal::Animal* animal) override {
        if (!animal) return;
        const animal::Animal::LineSeat& seat = animal->lineSeat();
        char place[64];
        std::snprintf(place, sizeof(place), " at %d %g still %d moving %d", seat.segment, seat.fraction,
                      seat.stillPosture, seat.movePosture);
        g_animalLog.push_back(utf8(definitionName()) + " seats " + utf8(animal->definition()->name()) + place);
    }
    void update(float dt) override {
        item::Item::update(dt);
        if (onUpdate) onUpdate(*this);
    }

    std::function<void(LoggingItem&)> onUpdate;
};

// An item kind read from its dictionary; its preview drawing logs the
// canvas's world matrix.
class LoggingItemKind : public item::ItemDefinition {
public:
    item::Item* createItem() override { return new LoggingItem(this); }
    void drawPreview(video::Canvas& canvas, const math::Vector2D&, float size, bool, float, bool, bool) override {
        previews.push_back(canvas.topMatrix(video::Canvas::WORLD));
        previewSizes.push_back(size);
    }

    std::vector<math::Matrix> previews;
    std::vector<float> previewSizes;
};

// ---- the fixture --------------------------------------------------------------------------------

class AnimalFixture : public IslandFixture {
protected:
    void SetUp() override {
        IslandFixture::SetUp();
        g_animalLog.clear();
        writeLibrary("config/preludeScripts.!", "( preludeLoaded: 'yes' )");
        writeLibrary("config/scripts.!", "( scriptsLoaded: 'yes' )");
        // The window's size reaches the island objects through the renderer.
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        auto made = std::make_unique<TestGameServices>();
        services = made.get();
        island::installGameServices(std::move(made));
    }
    void TearDown() override {
        // The animals (on the islands) go before their definitions.
        island::Islands::destroyInstance();
        animal::AnimalDatabase::destroyInstance();
        animal::destroyAttachments();
        screen::ScreenManager::destroyInstance();
        framework::installVideoServices(nullptr);
        g_animalLog.clear();
        IslandFixture::TearDown();
    }

    // A script file of the data folder with its compiled form beside it.
    void writeLibrary(const std::string& name, const std::string& script) {
        testing_support::writeFile(dir.file(name), script);
        const bang::Array code = bang::loadReportingFailures(string::fromUtf8(dir.file(name)));
        bang::Serializer compiled(string::fromUtf8(dir.file(name + ".bin")));
        ASSERT_TRUE(compiled.serialize(bang::Token(code)));
    }

    // Binds the procedure to the script text in the framework's globals.
    void define(const char16_t* procedure, const char16_t* script) {
        ASSERT_TRUE(startUp->scriptManager().defineProcedureFromText(String(script), Symbol(procedure)))
            << "bad test script";
    }
    bang::Dictionary dictionary(const char16_t* script) {
        const bang::Token made = value(script);
        EXPECT_EQ(made.type(), bang::TYPE_DICT);
        return made.type() == bang::TYPE_DICT ? made.dictionary() : bang::Dictionary();
    }

    // The attachments every test animal knows: "heldItem" at the node "hand",
    // "hat" worn at the node "head", "necklace" worn at (0, 5) from "neck",
    // "saddle" fixed at "back", "shoes" worn at a node no skeleton has.
    void defineAttachments() {
        define(u"defineAccessoryAttachments",
               u"[ ( node: 'heldItem' parent: 'hand' type: 'held' ) ( node: 'hat' type: 'worn' ) "
               u"( node: 'necklace' parent: 'neck' positionAsChild: [ 0 5 ] type: 'worn' ) "
               u"( node: 'saddle' type: 'fixed' ) ( node: 'shoes' type: 'worn' ) ]");
        animal::defineAccessoryAttachments();
    }

    // A definition read from the script text, filed in the animal database.
    animal::AnimalDefinition* addDefinition(const char16_t* script) {
        auto* made = new animal::AnimalDefinition();
        made->read(dictionary(script));
        animal::AnimalDatabase::instance().insertDefinition(made);
        return made;
    }

    // An island of flat ground at height 0 (the sea floor) under a sea at
    // -50, a 10 by 10 grid of cells 20 apart from (-100, 0, 100), the fixed
    // camera, and the definition's keys given besides; current.
    island::Island* makeIsland(const char16_t* extra = u"") {
        const String definitions = String(u"[ ( name: 'flat' seaFloor: 0 seaLevel: -50 "
                                          u"gridSize: [ 10 10 ] gridScale: 20 gridOrigin: [ -100 0 100 ] ") +
                                   String(extra) + String(u" ) ]");
        island::Island* made = makeIslands(definitions.text(), u"[ ( definition: 'flat' ) ]");
        if (made) fixCamera(made->camera());
        return made;
    }

    // A skeleton read from the script text (a skeleton dictionary), filed in
    // the data folder where the skeleton manager finds it.
    animation::Skeleton* addSkeletonFrom(const char16_t* name, const char16_t* script) {
        animation::Skeleton made;
        made.read(database, dictionary(script));
        made.setName(Symbol(name));
        return fileSkeleton(*database, dir.path(), made);
    }

    // A 2 by 2 opaque texture "dot" and a billboard prototype "dot" on it,
    // 10 by 10, centred.
    void addDot() {
        auto pixels = std::make_unique<surface::Surface>(texture_testing::plain(2, 2, 200, 100, 50));
        database->textureManager()->add(new TextureSimple(database, Symbol(u"dot"), std::move(pixels)));
        database->billboard2DManager()->addBillboard(Symbol(u"dot"),
                                                     dictionary(u"( texture: 'dot' size: [ 10 10 ] )"));
    }

    // An item kind read from the script text, filed in the item database.
    LoggingItemKind& addKind(const char16_t* script) {
        auto* kind = new LoggingItemKind();
        kind->read(dictionary(script));
        item::ItemDatabase::instance().insertDefinition(kind);
        return *kind;
    }
    // A new item of the kind at the point, on the current island.
    LoggingItem* placeItem(LoggingItemKind& kind, const math::Vector3D& point) {
        auto* made = static_cast<LoggingItem*>(kind.createItem());
        made->setPosition(point);
        if (island::Island* island = island::Islands::instance().currentIsland()) island->insertObject(made);
        return made;
    }

    // Makes a screen of that name current.
    void showScreen(const char16_t* name) {
        screen::ScreenManager* screens = screen::ScreenManager::instance();
        screens->addScreen(new screen::Screen(Symbol(name)));
        screens->switchTo(Symbol(name));
    }

    TestGameServices* services = nullptr;
};

// The objects of the island, far to near, by their type ("animal" or the item
// definition's name).
inline std::vector<std::string> objectsOf(const island::Island& island) {
    std::vector<std::string> names;
    for (island::Object* object = island.firstObject(); object; object = object->next()) {
        if (item::Item* item = object->asItem())
            names.push_back(utf8(item->definitionName()));
        else if (animal::Animal* animal = object->asAnimal())
            names.push_back(utf8(animal->definition()->name()));
    }
    return names;
}

}  // namespace animal_testing
