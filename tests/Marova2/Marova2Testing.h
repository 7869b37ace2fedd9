#pragma once
// A fixture with the application object installed as the framework, both
// registry stores in a folder of the test's own, and everything the
// application touches taken down again afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Marova2/Marova2.h"
#include "animal/AccessoryAttachment.h"
#include "animal/AnimalDatabase.h"
#include "audio/Music.h"
#include "audio/Soundscape.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Serializer.h"
#include "bang/Token.h"
#include "container/Vector.h"
#include "framework/DeviceStandIns.h"
#include "framework/GameEngine.h"
#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "island/Islands.h"
#include "item/ItemDatabase.h"
#include "metagame/Progression.h"
#include "minigame/GameData.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "sceneItems/Character2D.h"
#include "screen/ScreenManager.h"
#include "support/TestSupport.h"
#include "user/UserManager.h"
#include "video/LayerManager.h"
#include "video/RenderGroupTable.h"
#include "video/VideoTesting.h"
#include "windows/Registry.h"

namespace marova2_testing {

// Both registry stores in a temporary folder for the life of the object.
class ScopedRegistryStores {
public:
    ScopedRegistryStores()
        : m_user("MAROVA2_USER_REGISTRY", m_dir.file("user-registry.txt").c_str()),
          m_machine("MAROVA2_MACHINE_REGISTRY", m_dir.file("machine-registry.txt").c_str()) {}

    std::string userStore() const { return m_dir.file("user-registry.txt"); }
    std::string machineStore() const { return m_dir.file("machine-registry.txt"); }

    // The user's value of the application's key; an error token when absent.
    static bang::Token userValue(const char16_t* name) {
        bang::Token value;
        windows::RegistryKey::get(windows::HKEY_CURRENT_USER, String(u"Software\\NUV\\Marova2"), String(name), value);
        return value;
    }

private:
    testing_support::TempDir m_dir;
    testing_support::ScopedEnvironment m_user;
    testing_support::ScopedEnvironment m_machine;
};

// The documents folder in a temporary folder for the life of the object: the
// player's files go to user() (made by the first save or profile).
class ScopedDocuments {
public:
    ScopedDocuments() : m_data("XDG_DATA_HOME", m_dir.path().c_str()) {}

    std::string folder() const { return m_dir.file("NUV/Marova2"); }
    std::string user() const { return m_dir.file("NUV/Marova2/user"); }
    std::string userFile(const std::string& name) const { return user() + "/" + name; }

    // The dictionary of a saved player file ("userManager.!.bin", "3.!.bin"):
    // the one element of its executable array; an empty one (with a failure)
    // for anything else.
    bang::Dictionary saved(const std::string& name) const {
        const bang::Token file = bang::deserializeFile(string::fromUtf8(userFile(name)));
        EXPECT_EQ(file.type(), bang::TYPE_ARRAY) << name;
        if (file.type() != bang::TYPE_ARRAY) return bang::Dictionary();
        EXPECT_TRUE(file.isExecutable()) << name;
        EXPECT_EQ(file.array().size(), 1u) << name;
        if (file.array().size() != 1 || file.array().get(0).type() != bang::TYPE_DICT) {
            ADD_FAILURE() << name << " holds no dictionary";
            return bang::Dictionary();
        }
        return file.array().get(0).dictionary();
    }

private:
    testing_support::TempDir m_dir;
    testing_support::ScopedEnvironment m_data;
};

inline container::Vector<String> arguments(std::initializer_list<const char16_t*> pieces) {
    container::Vector<String> result;
    for (const char16_t* piece : pieces) result.put(String(piece));
    return result;
}

// A page of the name in the page manager (which owns it).
inline GUI::Page* addPage(const char16_t* name) {
    auto* page = new GUI::Page();
    bang::Dictionary definition;
    definition.insert(Symbol(u"name"), bang::Token(Symbol(name)));
    page->read(definition);
    testing_support::CaptureStream quiet;   // the page's layer does not exist
    GUI::PageManager::instance()->addPage(page);
    return page;
}

inline bool isPageOpen(const char16_t* name) {
    const container::Vector<Symbol> open = GUI::PageManager::instance()->openPageNames();
    for (unsigned i = 0; i < open.size(); ++i)
        if (open.get(i) == Symbol(name)) return true;
    return false;
}

class Marova2Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::clearPostedWindowEvents();
        makeApplication();
    }
    void TearDown() override {
        framework::deleteCurrentGameEngine();
        // Its script manager is filed with the framework's database.
        item::ItemDatabase::destroyInstance();
        Framework::destroyInstance();
        GUI::PageManager::destroyInstance();
        screen::ScreenManager::destroyInstance();
        video::LayerManager::destroyInstance();
        video::RenderGroupTable::destroyInstance();
        island::Islands::destroyInstance();
        animal::AnimalDatabase::destroyInstance();
        animal::destroyAttachments();
        video::destroyCharacter2DDefinitions();
        audio::SoundscapeManager::destroyInstance();
        audio::MusicManager::destroyInstance();
        user::UserManager::destroyInstance();
        metagame::Progression::instance()->clear();
        minigame::clearGameData();
        framework::Input::destroyInstance();
        framework::standin::WindowObject::destroy();
        video_testing::removeRenderer();
        platform::setMessageBoxSink({});
        platform::setDesktopOpener({});
        platform::clearPostedWindowEvents();
    }

    // A new application object in place of the installed one.
    Marova2& makeApplication() {
        Framework::destroyInstance();
        app = new Marova2();
        Framework::setInstance(app);
        return *app;
    }

    // Loads the script libraries of the database's folder and steps the
    // loading (at most 100 steps of 0.033 s) until the game runs or gives up.
    void stepTheLoading() {
        app->loadScriptLibraries();
        app->setState(Marova2::STATE_LOADING);
        for (unsigned update = 0; app->state() == Marova2::STATE_LOADING && update < 100; ++update)
            app->update(0.033f);
    }

    // A new player of the name, loaded: a new game.
    user::Profile* newPlayer(const char16_t* name = u"Ann") {
        testing_support::CaptureStream quiet;
        user::UserManager& users = user::UserManager::instance();
        users.addProfile(String(name));
        users.loadProfile(String(name));
        return user::UserManager::currentProfile();
    }

    ScopedRegistryStores stores;
    Marova2* app = nullptr;
};

}  // namespace marova2_testing
