// 2D scenes and 2D character definitions from any bytes. The bytes are
// decoded into the level dictionary a scene is read from (layers with their
// speed, tint and items: billboards, extras with skeletons and insects,
// key-framed characters) with values of every type, wrong ones included; the
// scene is read, run, drawn on a canvas without a device, reset and cleared,
// and the same bytes fill a 2D character definition that a character shows.
//
// Input form: a count byte of layers (up to 23, more than the scene has),
// then per layer its entries; every entry is a key byte and a value (a kind
// byte and its content). Missing bytes read as 0.

#include <cstddef>
#include <cstdint>

#include "FuzzDictionaryBytes.h"
#include "FuzzScene.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "math/Rectangle.h"
#include "sceneItems/Character2D.h"
#include "sceneItems/Scene2D.h"
#include "video/View2D.h"

namespace {

const char16_t* const SCENE_KEYS[] = {
    u"speed",     u"color",    u"items",      u"type",            u"layerPosition", u"billboard",
    u"prototype", u"size",     u"skeleton",   u"animationOffset", u"scale",         u"rotation",
    u"entity",    u"position", u"frames",     u"duration",        u"tween",         u"translation",
    u"skeletonOffset", u"particleSystemData", u"startDelay", u"name", u"artScale", u"skeletons",
    u"shadowSize", u"idle",
};
const char16_t* const SCENE_SYMBOLS[] = {u"billboard", u"extra",    u"character", u"firefly", u"dragonfly",
                                         u"ladybug",   u"immediate", u"easeIn",   u"",        u"unknown"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    video::DirectXCanvas& canvas = fuzzing::sceneCanvas();

    fuzzing::DictionaryBytes bytes(data, size, SCENE_KEYS, SCENE_SYMBOLS);
    bang::Array layers;
    const unsigned layerCount = bytes.byte() % 24;
    for (unsigned i = 0; i < layerCount; ++i)
        layers.append(bytes.byte() % 7 == 0 ? bytes.value(1) : bang::Token(bytes.dictionary(1)));
    bang::Dictionary level;
    level.insert(Symbol(u"layers"), bang::Token(layers));

    video::View2D view;
    const float originX = bytes.number();
    view.m_worldOrigin = math::Vector2D(originX, bytes.number());
    video::Scene2D scene;
    scene.read(level);
    scene.update(0.033f);   // without a view
    scene.setView(&view);
    const math::Rectangle window(0.0f, 0.0f, 800.0f, 600.0f);
    for (int frame = 0; frame < 3; ++frame) {
        scene.update(0.5f);
        for (unsigned i = 0; i < video::Scene2D::LAYER_COUNT; ++i) scene.layer(i)->render(canvas, window);
    }
    scene.setTime(bytes.number());
    scene.resetTimes();
    for (unsigned i = 0; i < video::Scene2D::LAYER_COUNT; ++i) scene.layer(i)->render(canvas, window);
    scene.clear();

    video::Character2DDefinition definition;
    definition.read(bytes.dictionary(0));
    video::Character2D character(&definition);
    character.setAction(Symbol(u"idle"));
    character.update(0.25f);
    character.render(canvas);
    character.duration();
    return 0;
}
