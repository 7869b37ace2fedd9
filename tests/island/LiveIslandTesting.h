#pragma once
// What the tests of the live island share, on top of the island test kit:
// - one log of what the island's parts were asked, in order;
// - the game's services as a fake that logs and answers as it is told;
// - objects that log their calls and cover a rectangle of the screen, an
//   animal that logs as they do, and items of a kind that cover
//   a rectangle and are hit inside it (their kinds may read more keys, such
//   as their attach lines);
// - a director that logs and hands out hint regions;
// - skeletons that draw a picture of one colour;
// - the fixture: an island "home" seen by the fixed camera (at (0, 0, 500)
//   looking along -z on an 800 by 600 window: the world origin is drawn at
//   the window's centre), current and with the renderer's services, and every
//   singleton the island touches taken back after the test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "animal/Animal.h"
#include "animal/AnimalDatabase.h"
#include "animal/AnimalDefinition.h"
#include "animation/Skeleton.h"
#include "audio/Music.h"
#include "audio/Soundscape.h"
#include "framework/BetaLog.h"
#include "framework/Input.h"
#include "framework/VideoServices.h"
#include "gui/PageManager.h"
#include "interaction/Director.h"
#include "interaction/InteractionManager.h"
#include "island/GameServices.h"
#include "island/Island.h"
#include "island/IslandTesting.h"
#include "island/Islands.h"
#include "island/Object.h"
#include "item/ItemDatabase.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/RendererServices.h"

namespace island_testing {

// What the doubles below were asked, one line each, in order.
inline std::vector<std::string> g_islandLog;

inline std::string numberText(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}
// The ASCII text as script text.
inline std::u16string scriptText(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// ---- the game -----------------------------------------------------------------------------------

class FakeGameServices : public island::GameServices {
public:
    bool isPaused() const override { return paused; }
    bool isScreenSaver() const override { return screenSaver; }
    std::uint32_t accessibleIslandCount() const override { return accessibleIslands; }
    std::uint32_t currentTaskIndex() const override { return currentIndex; }
    std::uint32_t taskIndex(Symbol name) const override {
        for (std::size_t i = 0; i < tasks.size(); ++i)
            if (Symbol(tasks[i].c_str()) == name) return static_cast<std::uint32_t>(i);
        return 0;
    }
    island::CurrentTask currentTask() const override { return task; }
    void checkTaskCompletion() override { g_islandLog.push_back("task check"); }
    void resetTaskToPlayingStart() override { g_islandLog.push_back("task reset"); }
    void setTaskState(int state) override { g_islandLog.push_back("task state " + std::to_string(state)); }
    metagame::TaskChest* createTaskChest() override {
        g_islandLog.push_back("chest made");
        // Only passed back, never looked into.
        return reinterpret_cast<metagame::TaskChest*>(&chest);
    }
    void updateTaskChest(metagame::TaskChest* made, float) override { log("chest update", made); }
    bool isTaskChestFinished(metagame::TaskChest*) const override { return chestFinished; }
    void drawTaskChest(metagame::TaskChest* made, video::Canvas&) override { log("chest draw", made); }
    void deleteTaskChest(metagame::TaskChest* made) override { log("chest deleted", made); }
    void updateShop(float dt) override { g_islandLog.push_back("shop update " + numberText(dt)); }
    void drawShop(video::Canvas&) override { g_islandLog.push_back("shop draw"); }
    bool shopHandleEvent(const framework::Event&) override {
        g_islandLog.push_back("shop event");
        return true;
    }

    bool paused = false;
    bool screenSaver = false;
    std::uint32_t accessibleIslands = 0;
    // The progression's task names in order, and the index of the current one.
    std::vector<std::u16string> tasks;
    std::uint32_t currentIndex = 0;
    island::CurrentTask task;
    bool chestFinished = false;

private:
    void log(const char* what, metagame::TaskChest* made) {
        g_islandLog.push_back(std::string(what) + (made == reinterpret_cast<metagame::TaskChest*>(&chest) ? "" : " ?"));
    }
    int chest = 0;
};

// ---- objects ------------------------------------------------------------------------------------

// The calls an island object of the base class logs as "<call> <name>"
// (update, the main and the named passes, the shop and play modes, a new game,
// leaving the island), and the rectangle of its drawing frame it covers (a 20
// by 20 square around its position by default), where it is hit; when told it
// marks itself for removal in its update.
template <class Base>
class Logging : public Base {
public:
    template <class... Arguments>
    explicit Logging(std::string name, Arguments&&... arguments)
        : Base(std::forward<Arguments>(arguments)...), m_name(std::move(name)) {}

    bool hitTest(const math::Vector2D& point) override { return this->screenRectangle().contains(point); }
    void localBounds(math::Rectangle& out) const override { out = bounds; }
    bool makesRipples() const override { return false; }
    void update(float dt) override {
        island::Object::update(dt);
        g_islandLog.push_back("update " + m_name);
        if (removeOnUpdate) this->markForRemoval();
    }
    void render3D(video::Canvas&, Symbol layer) override {
        g_islandLog.push_back("draw " + m_name + " '" + String(layer.text() ? layer.text() : u"").toUtf8() + "'");
    }
    void onShopMode() override { g_islandLog.push_back("shop mode " + m_name); }
    void onPlayMode() override { g_islandLog.push_back("play mode " + m_name); }
    void onNewGame() override { g_islandLog.push_back("new game " + m_name); }
    void onRemove() override { g_islandLog.push_back("remove " + m_name); }

    const std::string& name() const { return m_name; }

    math::Rectangle bounds{-10.0f, -10.0f, 20.0f, 20.0f};
    bool removeOnUpdate = false;

private:
    std::string m_name;
};

// A plain island object that logs, in the ground layer when told.
class LoggedObject : public Logging<island::Object> {
public:
    explicit LoggedObject(std::string name) : Logging<island::Object>(std::move(name)) {}

    Symbol typeName() const override { return Symbol(u"logged"); }
    bool isGroundLayer() const override { return groundLayer; }

    bool groundLayer = false;
};

// A type of test animals: the one action "default" (no skeleton); its
// animals log under its name.
class TestAnimalKind : public animal::AnimalDefinition {
public:
    explicit TestAnimalKind(const char16_t* name) {
        bang::Dictionary keys;
        keys.insert(Symbol(u"name"), bang::Token(Symbol(name)));
        bang::Dictionary actions;
        actions.insert(Symbol(u"default"), bang::Token(bang::Dictionary()));
        keys.insert(Symbol(u"actions"), bang::Token(actions));
        read(keys);
    }
    animal::Animal* createAnimal() override;
};

// The type a test animal made without one owns: "testAnimal", which the
// animal database never makes.
struct OwnAnimalKind {
    std::unique_ptr<TestAnimalKind> ownKind;
};

// An animal that logs; it stays where it is put when inserted.
class TestAnimal : private OwnAnimalKind, public Logging<animal::Animal> {
public:
    explicit TestAnimal(std::string name, animal::AnimalDefinition* kind = nullptr)
        : OwnAnimalKind{kind ? nullptr : std::make_unique<TestAnimalKind>(u"testAnimal")},
          Logging<animal::Animal>(std::move(name), kind ? kind : ownKind.get()) {}

    void onInsert() override {}
};

inline animal::Animal* TestAnimalKind::createAnimal() { return new TestAnimal(String(name().text()).toUtf8(), this); }

// Files a type of test animals in the animal database (which owns it).
inline void addAnimalKind(const char16_t* name) {
    animal::AnimalDatabase::instance().insertDefinition(new TestAnimalKind(name));
}

class BoxItemKind;

// An item that covers the rectangle of its kind around its position (its one
// picture part) and is hit there; it logs as the objects do.
class BoxItem : public item::Item {
public:
    explicit BoxItem(BoxItemKind* kind);
    bool hitTest(const math::Vector2D& point) override { return screenRectangle().contains(point); }
    void localBounds(math::Rectangle& out) const override;
    void boundingRectangles(std::vector<math::Rectangle>& out) const override;
    bool isGroundLayer() const override { return groundLayer; }
    bool makesRipples() const override { return false; }
    void update(float dt) override {
        item::Item::update(dt);
        g_islandLog.push_back("update " + name);
    }
    void render3D(video::Canvas&, Symbol layer) override {
        g_islandLog.push_back("draw " + name + " '" + String(layer.text() ? layer.text() : u"").toUtf8() + "'");
    }
    void onRemove() override { g_islandLog.push_back("remove " + name); }
    void onShopMode() override { g_islandLog.push_back("shop mode " + name); }
    void onPlayMode() override { g_islandLog.push_back("play mode " + name); }

    std::string name;
    bool groundLayer = false;
};

class BoxItemKind : public SphereItemKind {
public:
    BoxItemKind(const char16_t* name, const math::Rectangle& bounds, float height = 0.0f, float radius = 0.0f)
        : SphereItemKind(name, height, radius), bounds(bounds) {}
    item::Item* createItem() override { return new BoxItem(this); }

    math::Rectangle bounds;
};

inline BoxItem::BoxItem(BoxItemKind* kind) : item::Item(kind) {}
inline void BoxItem::localBounds(math::Rectangle& out) const {
    const math::Rectangle& b = static_cast<const BoxItemKind*>(definition())->bounds;
    out = localRectangle(b.m_x, b.m_y, b.m_w, b.m_h);
}
inline void BoxItem::boundingRectangles(std::vector<math::Rectangle>& out) const {
    math::Rectangle box;
    localBounds(box);
    out.assign(1, box);
}

// Files a kind of box items in the item database (which owns it): 20 by 20
// around the position unless told otherwise, with the definition's keys given
// (its attach lines, for instance) read on top.
inline BoxItemKind& addBoxKind(const char16_t* name,
                               const math::Rectangle& bounds = math::Rectangle(-10.0f, -10.0f, 20.0f, 20.0f),
                               const bang::Dictionary& keys = bang::Dictionary()) {
    auto* kind = new BoxItemKind(name, bounds);
    kind->read(keys);
    item::ItemDatabase::instance().insertDefinition(kind);
    return *kind;
}

// A new item of the kind at the position, named for the log; the caller (or
// the island) owns it.
inline BoxItem* makeBox(BoxItemKind& kind, const std::string& name, const math::Vector3D& position) {
    auto* made = static_cast<BoxItem*>(kind.createItem());
    made->name = name;
    made->setPosition(position);
    return made;
}

// ---- directors ----------------------------------------------------------------------------------

// A director that logs into the island log and points to the hint regions
// it is given; logging its hint regions it tells the tint of the island's
// first object at that moment. Registered as "default" and "taskDirector".
class LoggingDirector : public interaction::Director {
public:
    LoggingDirector(interaction::InteractionManager& manager, Symbol name)
        : interaction::Director(manager), m_name(name) {}
    Symbol name() const override { return m_name; }
    void update(float dt) override { g_islandLog.push_back("director update " + numberText(dt)); }
    void draw(video::Canvas&) override { g_islandLog.push_back("director draw"); }
    bool handleInput(const framework::Event& event) override {
        g_islandLog.push_back("director input " + std::to_string(event.kind()));
        return true;
    }
    void hintRegions(std::vector<math::Rectangle>& rectangles) override {
        island::Object* first = manager().island().firstObject();
        g_islandLog.push_back("hints" + (first ? " tint " + numberText(first->tint().m_r) : std::string()));
        rectangles = hints;
    }

    static inline std::vector<math::Rectangle> hints;

    static interaction::Director* makeDefault(interaction::InteractionManager& manager) {
        return new LoggingDirector(manager, Symbol(u"default"));
    }
    static interaction::Director* makeTask(interaction::InteractionManager& manager) {
        return new LoggingDirector(manager, Symbol(u"taskDirector"));
    }

private:
    Symbol m_name;
};

// ---- screens ------------------------------------------------------------------------------------

// A screen that logs its entry and its messages (with their dictionaries'
// keys).
class LoggingScreen : public screen::Screen {
public:
    explicit LoggingScreen(const char16_t* name) : screen::Screen(Symbol(name)) {}
    void onEnter(Symbol previous) override {
        screen::Screen::onEnter(previous);
        g_islandLog.push_back("enter " + String(name().text()).toUtf8());
    }
    void onMessage(Symbol message, const bang::Dictionary& arguments) override {
        g_islandLog.push_back("message " + String(message.text()).toUtf8());
        messages.push_back(arguments);
    }

    std::vector<bang::Dictionary> messages;
};

// A logging screen filed with the screen manager (which owns it).
inline LoggingScreen& addScreen(const char16_t* name) {
    auto* made = new LoggingScreen(name);
    screen::ScreenManager::instance()->addScreen(made);
    return *made;
}

// ---- the fixture --------------------------------------------------------------------------------

class LiveIslandFixture : public IslandFixture {
protected:
    void SetUp() override {
        IslandFixture::SetUp();
        g_islandLog.clear();
        LoggingDirector::hints.clear();
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        video_testing::SizedWindow::install(800, 600);
        interaction::registerDirector(Symbol(u"default"), &LoggingDirector::makeDefault);
        interaction::registerDirector(Symbol(u"taskDirector"), &LoggingDirector::makeTask);
        auto made = std::make_unique<FakeGameServices>();
        services = made.get();
        island::installGameServices(std::move(made));
        addColorTexture(u"white", 255, 255, 255);
    }
    void TearDown() override {
        island::Islands::destroyInstance();
        animal::AnimalDatabase::destroyInstance();
        interaction::unregisterDirector(Symbol(u"taskDirector"));
        screen::ScreenManager::destroyInstance();
        audio::SoundscapeManager::destroyInstance();
        audio::MusicManager::destroyInstance();
        GUI::PageManager::destroyInstance();
        framework::Input::destroyInstance();
        BetaLog::destroyInstance();
        framework::installVideoServices(nullptr);
        g_islandLog.clear();
        LoggingDirector::hints.clear();
        IslandFixture::TearDown();
    }

    // The island "home" of the definition's keys, read from the saved keys,
    // current, its view applied (an update in state 0). Unless the keys say
    // otherwise it is seen by the fixed camera, lit white and shows the
    // skeleton "sky", a white picture of the window's size.
    island::Island* makeHome(const std::u16string& keys = u"", const std::u16string& saved = u"") {
        std::u16string definition = u"( name: 'home' cameraPitch: 0 cameraFOVX: 60 " + keys;
        if (keys.find(u"cameraPosition:") == std::u16string::npos) definition += u" cameraPosition: [ 0 0 500 ]";
        if (keys.find(u"lighting:") == std::u16string::npos) definition += u" lighting: ( type: 'constant' )";
        if (keys.find(u"background:") == std::u16string::npos) {
            addPictureSkeleton(u"sky", 800, 600, u"white");
            definition += u" background: ( type: 'skeleton' skeleton: 'sky' )";
        }
        const std::u16string definitions = u"[ " + definition + u" ) ]";
        const std::u16string islands = u"[ ( name: \"Home\" definition: 'home' " + saved + u" ) ]";
        island::Island* made = makeIslands(definitions.c_str(), islands.c_str());
        if (made) made->update(0.0f);
        g_islandLog.clear();
        return made;
    }

    // A 4 by 4 texture of one colour, filed with the asset database.
    void addColorTexture(const char16_t* name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        auto pixels = std::make_unique<surface::Surface>();
        pixels->allocate(4, 4, surface::RGB888);
        pixels->fill(r, g, b, 255);
        database->textureManager()->add(new TextureSimple(database, Symbol(name), std::move(pixels)));
    }

    // A skeleton of one node showing a picture of the size centred on the
    // origin, of the texture ("white" is there from the start), filed where
    // the skeleton manager finds it.
    animation::Skeleton* addPictureSkeleton(const char16_t* name, float width, float height,
                                            const char16_t* texture) {
        std::u16string script = u"( name: '" + std::u16string(name) + u"' root: ( name: 'picture' " +
                                u"billboardChannel: ( billboard: ( size: [ " + scriptText(numberText(width)) + u" " +
                                scriptText(numberText(height)) + u" ] centered: 'true' texture: '" + texture +
                                u"' ) ) ) )";
        const bang::Token description = value(script.c_str());
        animation::Skeleton made;
        made.read(database, description.dictionary());
        made.setName(Symbol(name));
        return fileSkeleton(*database, dir.path(), made);
    }

    FakeGameServices* services = nullptr;
};

}  // namespace island_testing
