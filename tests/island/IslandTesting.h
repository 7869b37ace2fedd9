#pragma once
// What the island tests share, for the island, item, animal and interaction
// tests to extend:
// - the script system without an application (the default asset database on
//   a data folder of the test's own), values written as script text, the
//   seeded run-time generator; the island set, the item database, the
//   directors and the game's services are taken back after every test;
// - height pictures written by an encoder of their own;
// - a drawing recorder: a recording canvas that keeps every vertex batch that
//   reaches the device with the world matrix it was drawn under;
// - a fixed camera on an 800 by 600 window;
// - skeletons made in code, filed with the asset database's skeleton manager;
// - doubles: item kinds whose items carry a collision sphere, attach lines of
//   straight segments, walkers that keep their node and refuse what they are
//   told to, and a director that logs what it is asked.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "interaction/Director.h"
#include "island/Area.h"
#include "island/GameServices.h"
#include "island/Islands.h"
#include "island/SphereItems.h"
#include "island/WorldPath.h"
#include "item/AttachLine.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "math/Matrix.h"
#include "math/Random.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "platform/Process.h"
#include "string/XString.h"
#include "support/TestSupport.h"
#include "video/Camera.h"
#include "video/SizedWindow.h"
#include "video/VideoTesting.h"

namespace island_testing {

// Writes an RGB PNG with an encoder of its own (Python's zlib): the green byte
// at column x, row y is the Python expression `green`; red and blue are other
// values, so only green can give a height. Each picture is encoded once per
// test program and its bytes kept for the next test that asks for it.
inline bool writeHeightPng(const std::string& path, int width, int height, const std::string& green) {
    static std::map<std::string, std::string> encoded;
    const std::string key = std::to_string(width) + " " + std::to_string(height) + " " + green;
    if (const auto found = encoded.find(key); found != encoded.end())
        return testing_support::writeFile(path, found->second);
    static const char* const writer =
        "import sys, zlib, struct\n"
        "w, h, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]\n"
        "g = eval('lambda x, y: ' + sys.argv[4])\n"
        "raw = b''.join(b'\\0' + bytes(v for x in range(w) for v in (17, g(x, y) & 255, 201)) for y in range(h))\n"
        "def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))\n"
        "open(path, 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))"
        " + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))\n";
    std::string output;
    int status = -1;
    const bool ran = platform::runCommand(
        "python3", {"python3", "-c", writer, std::to_string(width), std::to_string(height), path, green}, output,
        status);
    EXPECT_TRUE(ran && status == 0) << output;
    if (!ran || status != 0) return false;
    encoded[key] = testing_support::readFile(path);
    return true;
}

// Component by component within the tolerance.
inline void expectNear(const math::Vector3D& actual, const math::Vector3D& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
inline void expectNear(const math::Vector2D& actual, const math::Vector2D& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// ---- drawing ------------------------------------------------------------------------------------

// A canvas without a device that keeps every vertex batch drawn: its vertices
// and the world matrix in force when it reached the device.
class DrawingRecorder : public video_testing::RecordingCanvas {
public:
    struct Batch {
        std::vector<video::ColoredTexturedVertex> vertices;
        math::Matrix world;
    };

    void renderVertexBatch(video::VertexBatch& batch) override {
        batches.push_back({std::vector<video::ColoredTexturedVertex>(batch.vertices().begin(), batch.vertices().end()),
                           topMatrix(video::Canvas::WORLD)});
        RecordingCanvas::renderVertexBatch(batch);
    }
    // Draws what the batch still holds, then answers every batch so far.
    const std::vector<Batch>& drawn() {
        flushBatch();
        return batches;
    }

    std::vector<Batch> batches;
};

// ---- the camera ---------------------------------------------------------------------------------

// An 800 by 600 window (for the camera's pixels) and the camera at (0, 0, 500)
// looking along -z with a field of view of 60 by 45 degrees: the world origin
// is drawn at the window's centre (400, 300). Take the window back with
// removeFixedCamera.
inline void fixCamera(video::Camera& camera) {
    video_testing::SizedWindow::install(800, 600);
    camera.setPosition(math::Vector3D(0.0f, 0.0f, 500.0f));
    camera.setRotation(math::Vector3D(0.0f, 1.0f, 0.0f), 0.0f);
    camera.setFieldOfView(math::Vector2D(60.0f, 45.0f));
    camera.setProjectionOffset(math::Vector2D(0.0f, 0.0f));
}
inline void removeFixedCamera() { video::Window::destroyInstance(); }

// ---- skeletons ----------------------------------------------------------------------------------

// Files the skeleton (under its name) in the database's folder, where the
// database's skeleton manager finds it, and answers the manager's copy.
inline animation::Skeleton* fileSkeleton(KorveldDatabase& database, const std::string& folder,
                                         const animation::Skeleton& made) {
    const std::string name = String(made.name().text()).toUtf8();
    const std::string path = folder + "/config/skeletons/" + name + ".bin";
    testing_support::writeFile(path, "");  // makes the folders
    const std::string bytes = testing_support::writtenBytes(
        [&](std::FILE* file) { return made.serialize(&database, file); }, path);
    EXPECT_FALSE(bytes.empty()) << "skeleton " << name;
    return database.skeletonManager()->skeleton(made.name());
}

// A skeleton made in code, a root with one child of each name, filed as the
// skeleton of that name in the database's folder, where its manager finds it.
inline animation::Skeleton* addSkeleton(KorveldDatabase& database, const std::string& folder, const char16_t* name,
                                        const std::vector<const char16_t*>& children) {
    animation::Skeleton made;
    made.setName(Symbol(name));
    made.root().setName(Symbol(u"root"));
    for (const char16_t* child : children) {
        auto* node = new animation::Node();
        node->setName(Symbol(child));
        made.root().addChild(node);
    }
    made.buildRenderList();
    return fileSkeleton(database, folder, made);
}

// ---- items --------------------------------------------------------------------------------------

class TestItemDefinition;

// An item of a test kind; it tells its kind when it has read itself.
class TestItem : public item::Item {
public:
    using item::Item::Item;
    void read(const bang::Dictionary& dictionary) override;
};

// An item kind of the tests: its name, how high its items reach and the
// radius of their collision spheres.
class TestItemDefinition : public SphereItemKind {
public:
    using SphereItemKind::SphereItemKind;
    item::Item* createItem() override { return new TestItem(this); }

    // Run whenever an item of the kind has read its saved form.
    std::function<void(TestItem&)> onRead;
};

inline void TestItem::read(const bang::Dictionary& dictionary) {
    item::Item::read(dictionary);
    auto* kind = static_cast<TestItemDefinition*>(definition());
    if (kind->onRead) kind->onRead(*this);
}

// Files a test kind in the item database (which owns it).
inline TestItemDefinition& addItemKind(const char16_t* name, float height = 0.0f, float radius = 0.0f) {
    auto* kind = new TestItemDefinition(name, height, radius);
    item::ItemDatabase::instance().insertDefinition(kind);
    return *kind;
}

// A new item of the kind at the position; the caller (or the island) owns it.
inline TestItem* makeItem(TestItemDefinition& kind, const math::Vector3D& position) {
    auto* made = static_cast<TestItem*>(kind.createItem());
    made->setPosition(position);
    return made;
}

// ---- the path graph ----------------------------------------------------------------------------

// An attach line of straight segments between the points, of no item; it can
// be closed to walkers.
class StraightLine : public item::AttachLine {
public:
    explicit StraightLine(std::vector<math::Vector3D> points) : item::AttachLine(nullptr, nullptr) {
        setWorldPoints(std::move(points));
    }
    bool isEnterable() const override { return enterable; }

    bool enterable = true;
};

// A walker that keeps the node it is on, logs the links it is asked about
// ("from>to" by the nodes' names) and refuses the links into the nodes, and
// the cells, that it is told to.
class TestWalker : public island::WorldPathWalker, public island::AreaPathWalker {
public:
    bool canTraverse(const island::WorldPathLink& link) override {
        asked.push_back(nameOf(link.from) + ">" + nameOf(link.to));
        if (refuseAll) return false;
        for (const island::WorldPathNode* refused : refusedNodes)
            if (refused == link.to) return false;
        return island::WorldPathWalker::canTraverse(link);
    }
    void setCurrentNode(island::WorldPathNode* node) override {
        if (current && current != node) current->removeOccupant(this);
        current = node;
    }
    bool canWalk(island::Area&, island::AreaCell& cell) override {
        for (const auto& refused : refusedCells)
            if (refused.first == cell.column && refused.second == cell.row) return false;
        return true;
    }

    std::string nameOf(const island::WorldPathNode* node) const {
        for (const auto& named : names)
            if (named.first == node) return named.second;
        return "?";
    }

    island::WorldPathNode* current = nullptr;
    bool refuseAll = false;
    std::vector<const island::WorldPathNode*> refusedNodes;
    std::vector<std::pair<std::int32_t, std::int32_t>> refusedCells;
    std::vector<std::pair<const island::WorldPathNode*, std::string>> names;
    std::vector<std::string> asked;
};

// ---- directors ----------------------------------------------------------------------------------

// What the recording directors were asked, one line each ("update 0.5",
// "draw", "input", "deleted"), across all of them.
inline std::vector<std::string> g_directorLog;

// A director that logs its calls; registered under "recording" and, for the
// islands' first director, "default".
class RecordingDirector : public interaction::Director {
public:
    RecordingDirector(interaction::InteractionManager& manager, Symbol name)
        : interaction::Director(manager), m_name(name) {}
    ~RecordingDirector() override { g_directorLog.push_back("deleted " + String(m_name.text()).toUtf8()); }
    Symbol name() const override { return m_name; }
    void update(float dt) override { g_directorLog.push_back("update " + std::to_string(dt)); }
    void draw(video::Canvas&) override { g_directorLog.push_back("draw"); }
    bool handleInput(const framework::Event&) override {
        g_directorLog.push_back("input");
        return true;
    }

    static interaction::Director* makeDefault(interaction::InteractionManager& manager) {
        return new RecordingDirector(manager, Symbol(u"default"));
    }
    static interaction::Director* makeRecording(interaction::InteractionManager& manager) {
        return new RecordingDirector(manager, Symbol(u"recording"));
    }

private:
    Symbol m_name;
};

inline void registerRecordingDirectors() {
    interaction::registerDirector(Symbol(u"default"), &RecordingDirector::makeDefault);
    interaction::registerDirector(Symbol(u"recording"), &RecordingDirector::makeRecording);
}

// ---- the fixture --------------------------------------------------------------------------------

class IslandFixture : public ::testing::Test {
protected:
    void SetUp() override {
        startUp = new bang::FrameworkStartUp(false);
        database = &startUp->database();
        database->setPath(string::fromUtf8(dir.path()));
        math::seedRandom(1);
        g_directorLog.clear();
    }
    void TearDown() override {
        island::Islands::destroyInstance();
        item::ItemDatabase::destroyInstance();
        interaction::unregisterDirector(Symbol(u"default"));
        interaction::unregisterDirector(Symbol(u"recording"));
        island::installGameServices(nullptr);
        removeFixedCamera();
        g_directorLog.clear();
        delete startUp;
    }

    // The value that a script text leaves, e.g. u"( name: 'beach' )".
    bang::Token value(const char16_t* script) {
        static const Symbol procedure(u"islandTestValue");
        EXPECT_TRUE(startUp->scriptManager().defineProcedureFromText(String(script), procedure)) << "bad test script";
        return startUp->scriptManager().runProcedure(procedure);
    }

    // Island definitions from the script text (the array "defineIslands"
    // leaves), then the profile's islands from the other; the current island.
    island::Island* makeIslands(const char16_t* definitions, const char16_t* islands) {
        EXPECT_TRUE(startUp->scriptManager().defineProcedureFromText(String(definitions), Symbol(u"defineIslands")));
        island::Islands::instance().defineIslands();
        const bang::Token profile = value(islands);
        EXPECT_EQ(profile.type(), bang::TYPE_ARRAY);
        if (profile.type() == bang::TYPE_ARRAY) island::Islands::instance().read(profile.array());
        return island::Islands::instance().currentIsland();
    }

    testing_support::TempDir dir;
    bang::FrameworkStartUp* startUp = nullptr;
    KorveldDatabase* database = nullptr;
};

}  // namespace island_testing
