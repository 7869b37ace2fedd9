// The world map, its minigame and island buttons, its porthole and the packed
// image read from script data, from any bytes. The bytes are decoded into the
// widgets' attributes (the buttons' looks and hit rectangles, a label, the
// porthole's previews and actions, the image's textures, scale, angle and
// colour; wrong types included); then the map is given widget ids under its
// part keys (the right kinds, wrong kinds and ids that name nothing), told to
// begin its normal mode or to zoom, updated over steps of any length (NaN and
// infinities too), drawn and clicked.
//
// Input form: the dictionaries and numbers in the order the target asks for
// them (see FuzzDictionaryBytes.h).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzDictionaryBytes.h"
#include "FuzzScene.h"
#include "framework/InputEvent.h"
#include "gui/Page.h"
#include "gui/WidgetTable.h"
#include "gui/game/GameButton.h"
#include "gui/game/HomeIslandButton.h"
#include "gui/game/PackedImage.h"
#include "gui/game/Porthole.h"
#include "gui/game/WorldMap.h"
#include "math/Point.h"

namespace {

const char16_t* const MAP_KEYS[] = {
    u"game",         u"island",       u"label",       u"text",      u"position",   u"skeletonOn",
    u"skeletonOff",  u"skeletonLocked", u"extraBounds", u"bounds",   u"type",       u"size",
    u"startPreview", u"endPreview",   u"action",      u"method",    u"textureBase", u"scale",
    u"angle",        u"color",        u"visible",     u"name",      u"children",
};
const char16_t* const MAP_SYMBOLS[] = {
    u"cascade", u"pirates",      u"pufferPopper", u"outsetIsland", u"dangerIsland", u"elsewhere",
    u"reset",   u"beginNormalMode", u"newGame",   u"rectangle",    u"circle",       u"true",
    u"false",   u"",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    video::DirectXCanvas& canvas = fuzzing::sceneCanvas();
    fuzzing::DictionaryBytes bytes(data, size, MAP_KEYS, MAP_SYMBOLS);
    GUI::WidgetTable& table = GUI::WidgetTable::instance();

    // The parts, each read from its own attributes and filed for the map.
    std::vector<Symbol> ids;
    const unsigned parts = bytes.byte() % 8;
    for (unsigned i = 0; i < parts; ++i) {
        GUI::Widget* part = nullptr;
        switch (bytes.byte() % 4) {
        case 0: part = new GUI::GameButton(); break;
        case 1: part = new GUI::HomeIslandButton(); break;
        case 2: part = new GUI::Porthole(); break;
        default: part = new GUI::PackedImage(); break;
        }
        part->read(bytes.dictionary(0));
        part->update(bytes.number());
        part->renderSelf(canvas);
        const float containsX = bytes.number();
        part->contains(math::Vector2D(containsX, bytes.number()));
        ids.push_back(table.addWithNewId(part));
    }

    // The map on a page of its own, so that its parts are updated, drawn and
    // offered events as children.
    GUI::Page page;
    auto* mapWidget = new GUI::WorldMap();
    page.addChild(mapWidget);
    page.open();
    GUI::WorldMap& map = *mapWidget;
    for (int round = 0; round < 3; ++round) {
        bang::Dictionary attributes = bytes.dictionary(1);
        const unsigned given = bytes.byte() % 5;
        for (unsigned i = 0; i < given; ++i) {
            const std::uint8_t which = bytes.byte();
            const Symbol key = which % 3 == 0 ? Symbol(u"porthole")
                               : which % 3 == 1 ? GUI::WorldMap::minigame(which % GUI::WorldMap::MINIGAME_COUNT)
                                                : GUI::WorldMap::island(which % GUI::WorldMap::ISLAND_COUNT);
            const std::uint8_t pick = bytes.byte();
            attributes.insert(key, !ids.empty() && pick % 7 != 0 ? bang::Token(ids[pick % ids.size()])
                                                                  : bang::Token(Symbol(u"#widget-none#")));
        }
        map.read(attributes);
        if (bytes.byte() % 4 == 0) map.zoomTo(GUI::WorldMap::island(bytes.byte() % GUI::WorldMap::ISLAND_COUNT));
        for (int step = 0; step < 3; ++step) {
            page.update(step == 0 ? 2.5f : bytes.number());
            page.render(canvas);
            const int atX = bytes.byte() * 4;
            const math::Point at(atX, bytes.byte() * 3);
            page.handleEvent(framework::Event(framework::Event::MOUSE_BUTTON_DOWN, at, 1));
            page.handleEvent(framework::Event(framework::Event::MOUSE_BUTTON_UP, at, 0));
        }
    }

    // What no map took stays in the table: gone with the input.
    for (Symbol id : ids) delete table.remove(id);
    return 0;
}
