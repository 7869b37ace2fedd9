// 3D scenes and the effects read from script data, from any bytes (with the
// running particle systems, so that particle items run ahead). The bytes
// are decoded into a scene dictionary (items of every kind with their
// sub-dictionaries, values of every type, wrong ones included); the scene is
// read, run, sorted, drawn, hit-tested, reset and cleared. The same bytes then
// fill a water distortion, a gust of wind and an editing grid, which are run
// and drawn.
//
// Input form: a count byte of items, then per item its entries (see
// FuzzDictionaryBytes.h), then the dictionaries of the effects.

#include <cstddef>
#include <cstdint>

#include "FuzzDictionaryBytes.h"
#include "FuzzScene.h"
#include "particleSystem/RunningParticleSystems.h"
#include "sceneItems/DebugGrid.h"
#include "sceneItems/Scene3D.h"
#include "sceneItems/Scene3DItem.h"
#include "sceneItems/WaterDistortion.h"
#include "sceneItems/Wind.h"
#include "video/Camera.h"

namespace {

const char16_t* const SCENE3D_KEYS[] = {
    u"type",        u"tag",        u"translation", u"rotation",     u"scale",      u"color",
    u"billboard",   u"prototype",  u"skeleton",    u"animationOffset", u"particleSystem", u"preUpdate",
    u"startDelay",  u"school",     u"numFish",     u"species",      u"caustics",   u"speed",
    u"tiles",       u"midPercent", u"pitch",       u"wind",         u"numPoints",  u"length",
    u"height",      u"windLength", u"travelTime",  u"loop",         u"body",       u"head",
    u"frames",      u"duration",   u"skeletonOffset", u"rows",      u"columns",    u"size",
    u"style",       u"amplitude",  u"wavelength",  u"depthTestOverride", u"snapToPixel", u"renderScale",
};
const char16_t* const SCENE3D_SYMBOLS[] = {
    u"billboard", u"caustics", u"character", u"octopus", u"snake", u"particleSystem", u"school",
    u"skeleton",  u"wind",     u"default",   u"ground",  u"true",  u"false",          u"triangle",
    u"",          u"unknown",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    video::DirectXCanvas& canvas = fuzzing::sceneCanvas();
    static const bool particles = (installRunningParticleSystems(), true);
    (void)particles;

    fuzzing::DictionaryBytes bytes(data, size, SCENE3D_KEYS, SCENE3D_SYMBOLS);
    bang::Array items;
    const unsigned itemCount = bytes.byte() % 12;
    for (unsigned i = 0; i < itemCount; ++i)
        items.append(bytes.byte() % 7 == 0 ? bytes.value(1) : bang::Token(bytes.dictionary(1)));
    bang::Dictionary form = bytes.dictionary(1);
    form.insert(Symbol(u"items"), bang::Token(items));

    video::Camera camera;
    camera.setPosition(math::Vector3D(0.0f, 50.0f, 400.0f));
    video::Scene3D scene;
    scene.read(form);
    scene.preload();
    video::Renderable3DList list;
    for (int frame = 0; frame < 3; ++frame) {
        scene.update(0.25f);
        scene.render(list, camera);
        video::RenderList::renderAllAndClear(list, canvas, Symbol::empty());
        scene.renderAll(canvas, Symbol(u"shadow"));
    }
    Color color;
    scene.hitTest(camera, math::Vector2D(400.0f, 300.0f), color);
    const float hitX = bytes.number();
    scene.hitTest(camera, math::Vector2D(hitX, bytes.number()), color, Symbol(u"default"));
    scene.setTime(bytes.number());
    scene.resetTimes();
    scene.renderAll(canvas, Symbol::empty());
    if (scene.itemCount() > 0) scene.removeItem(scene.item(0));
    scene.clear();
    list.deallocate();

    video::WaterDistortion water;
    water.read(bytes.dictionary(0));
    water.update(0.5f);
    water.render(canvas);

    video::Wind wind;
    wind.read(bytes.dictionary(0));
    for (int step = 0; step < 4; ++step) {
        wind.setTime(bytes.number());
        wind.render(canvas);
    }

    editor::Grid grid;
    grid.read(bytes.dictionary(0));
    grid.setExtent(math::Vector2D(200.0f, 200.0f));
    grid.render(canvas);
    grid.render3D(canvas, Symbol::empty());
    const float snapX = bytes.number();
    grid.snap(math::Vector2D(snapX, bytes.number()));
    return 0;
}
