#pragma once
// What the item tests add to the island test kit (island/IslandTesting.h):
// - textures from alpha masks, for pictures with transparent parts;
// - skeletons read from their dictionary form (with durations set by their
//   channels);
// - a drawing recorder that sees every billboard drawn as a quad on the
//   screen with its colour and texture style;
// - the fixture library island/items.!: the island "landItems" (sand, a
//   lagoon, an animal area, four animals' start positions), "defineItems"
//   (with a kind of the tests' own type "pearl") and
//   the island procedures that items run; its procedures and item hooks record
//   their calls with the builtin "recordCall" (name on top of the argument
//   dictionary);
// - on demand: a recording assertion handler, a manual clock and the sound
//   player on the silent device.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/Library.h"
#include "audio/Music.h"
#include "audio/Player.h"
#include "audio/Soundscape.h"
#include "bang/Interpreter.h"
#include "error/XAssert.h"
#include "framework/VideoServices.h"
#include "island/Island.h"
#include "island/IslandTesting.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "item/ItemTypes.h"
#include "platform/Clock.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/RendererServices.h"

namespace island_testing {

// ---- recorded calls -------------------------------------------------------------------------------

struct RecordedCall {
    std::string name;
    bang::Dictionary arguments;

    // The argument's value as a vector (of two or three numbers; 0 for those missing).
    math::Vector3D point(const char16_t* key) const {
        float xyz[3] = {0.0f, 0.0f, 0.0f};
        const bang::Token* found = arguments.lookup(Symbol(key));
        if (found && found->type() == bang::TYPE_ARRAY)
            for (unsigned i = 0; i < 3 && i < found->array().size(); ++i) xyz[i] = found->array().get(i).number();
        return math::Vector3D(xyz[0], xyz[1], xyz[2]);
    }
    float number(const char16_t* key) const {
        const bang::Token* found = arguments.lookup(Symbol(key));
        return found ? found->number() : -1.0f;
    }
    // The argument names, sorted.
    std::vector<std::string> keys() const {
        std::vector<std::string> names;
        for (const auto& pair : arguments) names.push_back(String(pair.m_key.text()).toUtf8());
        std::sort(names.begin(), names.end());
        return names;
    }
};

inline std::vector<RecordedCall> g_recordedCalls;

// The builtin "recordCall": name arguments -> (nothing).
inline void recordCall(bang::Interpreter& interpreter, std::int32_t&) {
    bang::Token name;
    bang::Token arguments;
    interpreter.pop(name);
    interpreter.pop(arguments);
    g_recordedCalls.push_back({name.type() == bang::TYPE_SYMBOL ? String(name.symbol().text()).toUtf8() : "?",
                               arguments.type() == bang::TYPE_DICT ? arguments.dictionary() : bang::Dictionary()});
}

// The names of the calls recorded so far, in order.
inline std::vector<std::string> recordedNames() {
    std::vector<std::string> names;
    for (const RecordedCall& call : g_recordedCalls) names.push_back(call.name);
    return names;
}

// ---- pictures ----------------------------------------------------------------------------------------

// A texture filed with the database's texture manager whose texel (x, y)
// (row 0 at the top) is opaque for '#' in the mask and transparent for '.'.
inline TextureSimple* addMaskTexture(KorveldDatabase& database, const char16_t* name,
                                     const std::vector<std::string>& mask) {
    const auto side = static_cast<std::uint32_t>(mask.size());
    auto pixels = std::make_unique<surface::Surface>();
    pixels->allocate(side, side, surface::RGBA8888);
    for (std::uint32_t y = 0; y < side; ++y)
        for (std::uint32_t x = 0; x < side; ++x)
            pixels->setPixel(x, y, 200, 150, 100, x < mask[y].size() && mask[y][x] == '#' ? 255 : 0);
    auto* texture = new TextureSimple(&database, Symbol(name), std::move(pixels));
    database.textureManager()->add(texture);
    return texture;
}

// A skeleton read from its dictionary form (the script text leaves it),
// filed as the skeleton of that name in the database's folder.
inline animation::Skeleton* addSkeletonFrom(KorveldDatabase& database, const std::string& folder,
                                            const char16_t* name, const bang::Dictionary& form) {
    animation::Skeleton made;
    made.read(&database, form);
    made.setName(Symbol(name));
    return fileSkeleton(database, folder, made);
}

// A billboard drawn: its quad on the screen, its colour and texture style,
// and the constant colour in force.
struct DrawnQuad {
    math::Rectangle bounds;
    Color color;
    video::RenderState::TextureStyle textureStyle = video::RenderState::TEXTURE_STYLE_NORMAL;
    Color constantColor;
};

// Every four vertices of a batch drawn are one quad; the colour of every
// untextured fill and line drawn is kept too.
class QuadRecorder : public DrawingRecorder {
public:
    void renderVertexRenderer(video::VertexRenderer& renderer) override {
        fills.push_back(color());
        DrawingRecorder::renderVertexRenderer(renderer);
    }
    void renderVertexBatch(video::VertexBatch& batch) override {
        const auto& vertices = batch.vertices();
        for (unsigned first = 0; first + 4 <= vertices.size(); first += 4) {
            DrawnQuad quad;
            quad.bounds.set(vertices.get(first).x, vertices.get(first).y, 0.0f, 0.0f);
            for (unsigned i = first + 1; i < first + 4; ++i)
                quad.bounds.include(math::Vector2D(vertices.get(i).x, vertices.get(i).y));
            const std::uint32_t c = vertices.get(first).color;
            quad.color = Color(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f,
                               ((c >> 24) & 0xFF) / 255.0f);
            quad.textureStyle = batch.settings().m_textureStyle;
            quad.constantColor = constantSourceColor();
            quads.push_back(quad);
        }
        DrawingRecorder::renderVertexBatch(batch);
    }
    // Draws what the batch still holds, then answers every quad so far.
    const std::vector<DrawnQuad>& drawnQuads() {
        flushBatch();
        return quads;
    }

    std::vector<DrawnQuad> quads;
    std::vector<Color> fills;
};

// ---- a kind of the tests' own type ------------------------------------------------------------------

// The type "pearl" of the fixture's item "pearl".
class Pearl : public item::Item {
public:
    using item::Item::Item;
};

class PearlDefinition : public item::ItemDefinition {
public:
    item::Item* createItem() override { return new Pearl(this); }
    static item::ItemDefinition* make() { return new PearlDefinition(); }
};

// ---- occupants of lines ------------------------------------------------------------------------------

// An island object that walks the path graph (as animals do): it keeps the
// node it is on and draws one quad of its own colour in every pass.
class TestOccupant : public island::Object, public island::WorldPathWalker {
public:
    explicit TestOccupant(const Color& color = Color(1, 1, 1, 1)) : m_color(color) {}
    Symbol typeName() const override { return Symbol(u"animal"); }
    bool hitTest(const math::Vector2D&) override { return false; }
    void localBounds(math::Rectangle& out) const override { out = math::Rectangle(); }
    void setCurrentNode(island::WorldPathNode* node) override { current = node; }
    void render3D(video::Canvas& canvas, Symbol) override {
        const auto channel = [](float value, int shift) {
            return static_cast<std::uint32_t>(value * 255.0f + 0.5f) << shift;
        };
        const std::uint32_t argb =
            channel(m_color.m_a, 24) | channel(m_color.m_r, 16) | channel(m_color.m_g, 8) | channel(m_color.m_b, 0);
        for (int i = 0; i < 4; ++i)
            canvas.vertexBatch().addVertex(video::ColoredTexturedVertex(static_cast<float>(i), 0, 0, argb, 0, 0));
        canvas.flushBatch();
    }

    island::WorldPathNode* current = nullptr;

private:
    Color m_color;
};

// ---- reports -------------------------------------------------------------------------------------------

// An assertion handler that writes "function: expression" lines into a log and
// returns (the code after the failed assertion runs on).
class RecordingAssertHandler : public error::AssertHandler {
public:
    explicit RecordingAssertHandler(std::vector<std::string>* log) : m_log(log) {}
    using error::AssertHandler::assert;
    void(assert)(const char16_t* expression, const char16_t*, int, const char* function) override {
        m_log->push_back(std::string(function) + ": " + String(expression).toUtf8());
    }
    void assertMessage(const char16_t* expression, const char16_t*, int, const char* function,
                       const char16_t* message) override {
        m_log->push_back(std::string(function) + ": " + String(expression).toUtf8() + ": " +
                         String(message).toUtf8());
    }

private:
    std::vector<std::string>* m_log;
};

// ---- the fixture ---------------------------------------------------------------------------------------

// The island "landItems" of the fixture library, current, under the fixed
// camera, and the items of its "defineItems". Textures for the items'
// pictures: "ring" (8 by 8, opaque around a transparent middle) and "dot"
// (opaque).
class ItemFixture : public IslandFixture {
protected:
    void SetUp() override {
        IslandFixture::SetUp();
        g_recordedCalls.clear();
        bang::ScriptManager& framework = startUp->scriptManager();
        framework.system().insert(Symbol(u"recordCall"), bang::Token(&recordCall));
        ASSERT_TRUE(framework.loadScriptLibrary(string::fromUtf8(testing_support::fixturePath("island/items.!"))));
        addMaskTexture(*database, u"ring",
                       {"########", "########", "##....##", "##....##", "##....##", "##....##", "########",
                        "########"});
        addMaskTexture(*database, u"dot", {"##", "##"});
        island::Islands::instance().defineIslands();
        island::Islands::instance().read(value(u"[ ( name: \"Test\" definition: 'landItems' ) ]").array());
        island = island::Islands::instance().currentIsland();
        ASSERT_NE(island, nullptr);
        // The window's size (for what lies on the screen) as the game gives it.
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        fixCamera(island->camera());
        item::registerItemType(Symbol(u"pearl"), &PearlDefinition::make);
        item::ItemDatabase::instance().defineItems();
    }
    void TearDown() override {
        clock.reset();
        if (assertionsRecorded) error::clearAssertHandler();
        if (player) {
            audio::SoundscapeManager::destroyInstance();
            audio::MusicManager::destroyInstance();
            player->stopAll();
            database->soundLibrary()->release();
            audio::Player::destroyInstance();
            player = nullptr;
        }
        g_recordedCalls.clear();
        item::unregisterItemType(Symbol(u"pearl"));
        framework::installVideoServices(nullptr);
        IslandFixture::TearDown();
    }

    // A new item of the definition of that name at the position; the caller
    // (or the island) owns it.
    item::Item* newItem(const char16_t* name, const math::Vector3D& position = math::Vector3D()) {
        item::ItemDefinition* kind = item::ItemDatabase::instance().definition(Symbol(name));
        EXPECT_NE(kind, nullptr) << String(name).toUtf8();
        if (!kind) return nullptr;
        item::Item* made = kind->createItem();
        made->setPosition(position);
        return made;
    }

    // The skeleton of the script text's dictionary form, filed under the name.
    animation::Skeleton* skeletonFrom(const char16_t* name, const char16_t* form) {
        const bang::Token read = value(form);
        EXPECT_EQ(read.type(), bang::TYPE_DICT);
        return addSkeletonFrom(*database, dir.path(), name,
                               read.type() == bang::TYPE_DICT ? read.dictionary() : bang::Dictionary());
    }

    // A skeleton of the name that lasts the seconds: its root shows a 10 by 10
    // picture on the texture "dot" and moves along x from 0 to 10 meanwhile.
    animation::Skeleton* skeletonLasting(const char16_t* name, float seconds) {
        const std::string form =
            "( root: ( name: 'root' billboardChannel: ( billboard: ( texture: 'dot' size: [ 10 10 ] ) ) "
            "  animation: ( channels: ( translationX: ( frames: [ ( time: 0 value: 0 ) ( time: " +
            std::to_string(seconds) + " value: 10 ) ] ) ) ) ) )";
        const String text = string::fromUtf8(form);
        return skeletonFrom(name, text.text());
    }

    // Failed assertions go into `assertions` from now on.
    void recordAssertions() {
        error::setAssertHandler(new RecordingAssertHandler(&assertions));
        assertionsRecorded = true;
    }
    // The millisecond clock stands still until the test moves it.
    platform::ManualClock& manualClock() {
        if (!clock) clock = std::make_unique<platform::ManualClock>(0);
        return *clock;
    }
    // The real sound player on the silent device.
    audio::Player& soundPlayer() {
        if (!player) {
            player = audio::Player::instance();
            player->initialize();
        }
        return *player;
    }

    island::Island* island = nullptr;
    std::vector<std::string> assertions;
    bool assertionsRecorded = false;
    std::unique_ptr<platform::ManualClock> clock;
    audio::Player* player = nullptr;
};

}  // namespace island_testing
