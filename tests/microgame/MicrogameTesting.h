#pragma once
// A microgame of the tests' own on the microgame framework: a level that is
// complete or failed when a test says so and counts the clicks it is
// offered, in a configuration folder a test names (the data folder's
// "/config/microgame/testGame" unless it names another). Put it in the
// manager with microgame::manager()->adopt(new TestMicrogame()).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bang/Database.h"
#include "framework/InputEvent.h"
#include "microgame/Microgame.h"
#include "microgame/MicrogameLevel.h"
#include "microgame/MicrogameManager.h"
#include "support/TestSupport.h"

namespace microgame_testing {

// The pirate-scrolls microgame's folder of the fixtures (tests/fixtures/
// microgame/pirateScrolls: scripts that do nothing, no pages, a level
// without scrolls) as the data folder's "/config/microgame/pirateScrolls".
inline void copyPirateScrollsFixture(const std::string& dataFolder) {
    std::filesystem::create_directories(dataFolder + "/config/microgame");
    std::filesystem::copy(testing_support::fixturePath("microgame/pirateScrolls"),
                          dataFolder + "/config/microgame/pirateScrolls", std::filesystem::copy_options::recursive);
}

class TestMicrogameLevel : public microgame::MicrogameLevel {
public:
    explicit TestMicrogameLevel(microgame::Microgame& owner) : MicrogameLevel(owner) {}
    bool isComplete() override { return complete; }
    bool isFailed() override { return failed; }
    bool handleEvent(const framework::Event& event) override {
        if (event.kind() != framework::Event::MOUSE_BUTTON_DOWN) return false;
        ++clicks;
        return true;
    }
    void update(float step) override {
        MicrogameLevel::update(step);
        updatedFor += step;
    }
    void onComplete() override { ++completions; }
    void onFailed() override { ++failures; }
    bool complete = false;
    bool failed = false;
    int clicks = 0;
    int completions = 0;
    int failures = 0;
    float updatedFor = 0.0f;
};

class TestMicrogame : public microgame::Microgame {
public:
    explicit TestMicrogame(const String& levelFile = String(u"level.!")) : Microgame(0, levelFile) {}
    ~TestMicrogame() override { delete m_level; }

    static String& configFolder() {
        static String folder;
        return folder;
    }
    microgame::MicrogameLevel* level() override { return m_level; }
    bool hasLevel() override { return m_level != nullptr; }
    String configPath() override {
        if (configFolder().numChars() > 0) return configFolder();
        const Database* database = Database::defaultDatabase();
        return (database ? database->path() : String(u".")) + u"/config/microgame/testGame";
    }
    microgame::MicrogameLevel* createLevel() override {
        delete m_level;
        m_level = nullptr;
        m_level = newLevel();
        ++levelsMade;
        return m_level;
    }
    // The level createLevel makes.
    virtual TestMicrogameLevel* newLevel() { return new TestMicrogameLevel(*this); }
    TestMicrogameLevel* testLevel() const { return m_level; }

    int levelsMade = 0;

private:
    TestMicrogameLevel* m_level = nullptr;
};

}  // namespace microgame_testing
