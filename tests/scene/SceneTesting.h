#pragma once
// Helpers for the scene tests: object kinds that record the passes they go
// through ("probe"), stand-ins for the terrain and water kinds that the ground
// queries look at, script dictionaries from text, an application object for
// the worlds' scripts, and a shared event log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/Framework.h"
#include "math/MathTestSupport.h"
#include "scene/Object3D.h"
#include "scene/ObjectFactory.h"
#include "scene/TerrainSurface.h"
#include "scene/World.h"
#include "support/TestSupport.h"

namespace scene_test {

using math_test::countLines;
using math_test::logOf;

// The log lines of a run, less the notices that a script came from its cache.
inline int countReportLines(const std::string& log) {
    int lines = 0;
    std::size_t at = 0;
    for (std::size_t end = log.find('\n'); end != std::string::npos; at = end + 1, end = log.find('\n', at))
        if (log.substr(at, end - at).find("loading binary") == std::string::npos) ++lines;
    return lines;
}

// Every probe writes "<pass>:<name>" here.
inline std::vector<std::string>& events() {
    static std::vector<std::string> log;
    return log;
}

inline std::string text(Symbol name) { return name.text() ? name.toString().toUtf8() : std::string(); }

inline unsigned countEvents(const std::string& entry) {
    unsigned count = 0;
    for (const std::string& line : events())
        if (line == entry) ++count;
    return count;
}

inline bool hasEvent(const std::string& entry) { return countEvents(entry) > 0; }

// A scene object that records its passes. Its own keys: "hidden" (boolean:
// disabled when true) and "finishAfter" (number of updates after which it is
// finished; never by default).
class Probe : public game::Object3D {
public:
    explicit Probe(World* world) : game::Object3D(world) {}
    ~Probe() override { note("delete"); }

    static Symbol kind() {
        static const Symbol NAME(u"probe");
        return NAME;
    }
    Symbol className() const override { return kind(); }

    void read(Database* database, const bang::Dictionary& dictionary) override {
        game::Object3D::read(database, dictionary);
        bool hidden = false;
        if (bang::lookup(dictionary, Symbol(u"hidden"), bang::TYPE_SYMBOL, hidden) && hidden) setEnabled(false);
        bang::lookup(dictionary, Symbol(u"finishAfter"), bang::TYPE_NUM, finishAfter);
    }
    void onLoaded() override {
        note("loaded");
        game::Object3D::onLoaded();
    }
    void connect() override {
        note("connect");
        game::Object3D::connect();
    }
    void disconnect() override {
        note("disconnect");
        game::Object3D::disconnect();
    }
    void update(float step) override {
        note("update");
        ++updates;
        if (finishAfter > 0 && updates >= finishAfter) setFinished(true);
        game::Object3D::update(step);
    }
    void beforePhysics() override {
        note("before");
        game::Object3D::beforePhysics();
    }
    void afterPhysics() override {
        note("after");
        game::Object3D::afterPhysics();
    }
    void prepareRender(video::Canvas& canvas) override {
        note("prepare");
        game::Object3D::prepareRender(canvas);
    }
    void finishRender(video::Canvas& canvas) override {
        note("finish");
        game::Object3D::finishRender(canvas);
    }
    float boundingRadius() const override { return radius; }

    void note(const char* pass) const { events().push_back(std::string(pass) + ":" + text(name())); }

    int finishAfter = 0;
    int updates = 0;
    float radius = 0.0f;
};

// A flat "terrain" at its world y plus its "height" key.
class FlatTerrain : public game::Object3D, public scene::TerrainSurface {
public:
    explicit FlatTerrain(World* world) : game::Object3D(world) {}
    Symbol className() const override {
        static const Symbol NAME(u"terrain");
        return NAME;
    }
    void read(Database* database, const bang::Dictionary& dictionary) override {
        game::Object3D::read(database, dictionary);
        bang::lookup(dictionary, Symbol(u"height"), bang::TYPE_NUM, height);
    }
    float level() const { return worldTransform().translation().y + height; }
    float heightAt(const math::Vector3D&) override { return level(); }
    bool intersectSegment(const math::Vector3D& start, const math::Vector3D& end, const math::Vector3D&,
                          math::Vector3D& hit) override {
        const float h = level();
        if ((start.y - h) * (end.y - h) > 0.0f || start.y == end.y) return false;
        const float t = (start.y - h) / (start.y - end.y);
        math::Vector3D along = end - start;
        along *= t;
        hit = start + along;
        return true;
    }

    float height = 0.0f;
};

// A "water" object: only its world position counts.
class Water : public game::Object3D {
public:
    explicit Water(World* world) : game::Object3D(world) {}
    Symbol className() const override {
        static const Symbol NAME(u"water");
        return NAME;
    }
};

template <class Kind>
game::Object3D* make(Database*, World* world, const bang::Dictionary&) {
    return new Kind(world);
}

// Registers the test kinds with the object factory as "probe",
// "probeTerrain" and "probeWater" while it lives, and empties the event log.
class TestKinds {
public:
    TestKinds() {
        game::ObjectFactory::registerClass(Probe::kind(), &make<Probe>);
        game::ObjectFactory::registerClass(Symbol(u"probeTerrain"), &make<FlatTerrain>);
        game::ObjectFactory::registerClass(Symbol(u"probeWater"), &make<Water>);
        events().clear();
    }
    ~TestKinds() {
        game::ObjectFactory::unregisterClass(Probe::kind());
        game::ObjectFactory::unregisterClass(Symbol(u"probeTerrain"));
        game::ObjectFactory::unregisterClass(Symbol(u"probeWater"));
        events().clear();
    }
};

// The application object that runs the worlds' scripts.
class TestApplication : public Framework {
public:
    String applicationName() override { return String(u"SceneTest"); }
    void logMessage(const String& text, bool show) override { messages.push_back(text.toUtf8()); }
    std::vector<std::string> messages;
};

// The value a script text leaves on top of the stack, run by the framework's
// script manager.
inline bang::Dictionary scriptDictionary(const char16_t* text) {
    const bang::Array code = bang::Parser::translate(String(text), String(u"test"));
    bang::ScriptManager& manager = Framework::instance()->scriptManager();
    const bang::Token value = manager.runToCompletion(manager.spawnUnnamed(code));
    EXPECT_EQ(value.type(), bang::TYPE_DICT) << "not a dictionary";
    return value.type() == bang::TYPE_DICT ? value.dictionary() : bang::Dictionary();
}

// An application object, the test kinds and a world without a folder for every
// test of the fixture.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        application = new TestApplication();
        Framework::setInstance(application);
        world = new World(nullptr, Symbol(u"test"), String(u"test"));
    }
    void TearDown() override {
        delete world;
        Framework::destroyInstance();
    }

    // A new object of the dictionary's class for the test world (read).
    game::Object3D* create(const char16_t* text) {
        return game::ObjectFactory::instance().create(nullptr, world, scriptDictionary(text));
    }

    TestKinds kinds;
    TestApplication* application = nullptr;
    World* world = nullptr;
};

}  // namespace scene_test
