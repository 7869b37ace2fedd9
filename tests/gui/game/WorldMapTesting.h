#pragma once
// What the tests of the world map, its buttons and its porthole share: the
// cut-scene fixture (pages, fonts, the recording canvas, an 800 by 600
// window) with a current player profile "Ann", and skeletons that each draw
// one square "marker": a quad cut from the fixture's glyph texture, so that
// the canvas reads it back as a character (see text/TextTesting.h) and the
// test sees which skeleton was drawn where, in which order and colour.

#include <gtest/gtest.h>

#include <string>

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "cutScene/CutSceneTesting.h"
#include "gui/Button.h"
#include "gui/Page.h"
#include "gui/game/WorldMap.h"
#include "island/Islands.h"
#include "screen/ScreenManager.h"
#include "string/XString.h"
#include "support/TestSupport.h"
#include "metagame/Progression.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace worldmap_testing {

// One marker of a skeleton: a square of the side, centred on the node, at
// (x, y); `speed` moves it that far to the right per second of the pose.
struct Marker {
    char mark = 'M';
    float x = 0.0f;
    float y = 0.0f;
    float side = 10.0f;
    float speed = 0.0f;
    const char* node = "mark";
};

class MapFixture : public cutscene_testing::CutSceneFixture {
protected:
    void SetUp() override {
        CutSceneFixture::SetUp();
        addDefaultFont();
        // A new profile sets up its islands by this script; the map needs none.
        ASSERT_TRUE(app->scriptManager().defineProcedureFromText(String(u"[ ]"), Symbol(u"createDefaultIslands")));
        testing_support::CaptureStream quiet;
        user::UserManager::instance().addProfile(String(u"Ann"));
        user::UserManager::instance().loadProfile(String(u"Ann"));
        profile = user::UserManager::currentProfile();
        ASSERT_NE(profile, nullptr);
    }
    void TearDown() override {
        user::UserManager::destroyInstance();
        island::Islands::destroyInstance();
        metagame::Progression::instance()->clear();
        screen::ScreenManager::destroyInstance();
        CutSceneFixture::TearDown();
    }

    // A skeleton of the name whose nodes (root first, the others its
    // children) each draw one marker.
    animation::Skeleton* defineSkeleton(const char16_t* name, std::initializer_list<Marker> markers) {
        std::string nodes;
        for (const Marker& m : markers) nodes += nodeSource(m) + " ";
        std::string source = "( root: ( name: 'root' children: [ " + nodes + "] ) )";
        testing_support::CaptureStream log;   // the manager reports the name it lacks
        animation::Skeleton* skeleton = database->skeletonManager()->skeleton(Symbol(name));
        skeleton->read(database, gui_testing::dictionary(string::fromUtf8(source).text()));
        return skeleton;
    }
    animation::Skeleton* defineSkeleton(const char16_t* name, const Marker& marker) {
        return defineSkeleton(name, {marker});
    }

    // The characters of the markers drawn since the last call, in order.
    std::string drawnMarkers() {
        const std::string text = canvas.glyphText();
        canvas.forget();
        return text;
    }
    // What the canvas saw of the first quad of the marker since the last
    // forget; fails when none was drawn.
    text_testing::Drawn markerQuad(char mark) {
        for (const text_testing::Drawn& drawn : canvas.glyphs())
            if (drawn.character == static_cast<char16_t>(mark)) return drawn;
        ADD_FAILURE() << "no marker " << mark;
        return text_testing::Drawn();
    }
    // The centre of that quad on the screen.
    math::Vector2D markerCentre(char mark) {
        const text_testing::Drawn quad = markerQuad(mark);
        return math::Vector2D(quad.x + quad.w / 2.0f, quad.y + quad.h / 2.0f);
    }

    // The open page "map" (around the window's middle) holding the world map
    // "worldMap" at the window's origin and, unless left out, the hidden
    // button "homeButton"; beside it the open page "worldMapInstructions".
    GUI::WorldMap* addMapPage(bool withHomeButton = true, bool withInstructions = true) {
        mapPage = addPage(u"map");
        auto* map = new GUI::WorldMap();
        map->read(gui_testing::dictionary(u"( name: 'worldMap' position: [ -400 -300 ] )"));
        mapPage->addChild(map);
        if (withHomeButton) {
            homeButton = gui_testing::boxWidget<GUI::Button>(u"homeButton", 20, 20, 350, 250);
            homeButton->setVisible(false);
            mapPage->addChild(homeButton);
        }
        mapPage->open();
        if (withInstructions) {
            instructions = addPage(u"worldMapInstructions");
            instructions->open();
        }
        return map;
    }
    // The widget, filed in the widget table, given to the map under the key.
    template <class W>
    W* give(GUI::WorldMap& map, const char16_t* key, W* widget) {
        bang::Dictionary parts;
        parts.insert(Symbol(key), bang::Token(file(widget)));
        map.read(parts);
        return widget;
    }

    user::Profile* profile = nullptr;
    GUI::Page* mapPage = nullptr;
    GUI::Button* homeButton = nullptr;
    GUI::Page* instructions = nullptr;

private:
    static std::string number(float value) { return std::to_string(value); }
    static std::string nodeSource(const Marker& m) {
        const int code = static_cast<unsigned char>(m.mark);
        std::string animation = "animation: ( initialTranslation: [ " + number(m.x) + " " + number(m.y) + " ] ";
        if (m.speed != 0.0f)
            animation += "channels: ( translationX: ( loop: 'false' frames: [ ( time: 0 value: " + number(m.x) +
                         " ) ( time: 100 value: " + number(m.x + 100.0f * m.speed) + " ) ] ) ) ";
        animation += ")";
        return "( name: '" + std::string(m.node) + "' billboardChannel: ( billboard: ( texture: 'glyphs' size: [ " +
               number(m.side) + " " + number(m.side) + " ] subRect: [ " + std::to_string(code) + " " +
               std::to_string(code + 1) + " 0 20 ] ) ) " + animation + " )";
    }
};

}  // namespace worldmap_testing
