// Cut scenes and the cut-scene, dialog and flash widgets read from script
// data, from any bytes. The bytes are decoded into a cut-scene dictionary
// (shots with scenes and camera frames, script frames of both types with
// and without times, an exit page; wrong types included), which is read,
// rewound, played over steps of any length (NaN and infinities too), drawn
// and read again; then into the widgets' attributes and actions (segments on
// missing files, audio events, start, advance and skip), which are run,
// clicked and drawn.
//
// Input form: a count byte of shots, then per shot a byte choosing its parts
// and their entries (see FuzzDictionaryBytes.h), then the script frames, the
// steps, and the widgets' dictionaries.

#include <cstddef>
#include <cstdint>

#include "FuzzDictionaryBytes.h"
#include "FuzzScene.h"
#include "cutScene/CutScene.h"
#include "framework/InputEvent.h"
#include "gui/game/CutSceneWidget.h"
#include "gui/game/DialogWidget.h"
#include "gui/game/FlashWidget.h"
#include "math/Point.h"

namespace {

const char16_t* const CUT_SCENE_KEYS[] = {
    u"shots",     u"exitPage",  u"scriptChannel", u"loop",         u"frames",     u"type",       u"time",
    u"code",      u"scene",     u"items",         u"duration",     u"camera",     u"tween",      u"translation",
    u"renderScale", u"segments", u"file",         u"text",         u"textDelay",  u"audioEvents", u"cleanup",
    u"initialMusic", u"action", u"method",        u"color",        u"size",       u"tailSide",   u"tailPercent",
    u"startColor", u"endColor", u"name",          u"visible",
};
const char16_t* const CUT_SCENE_SYMBOLS[] = {
    u"scriptFrame", u"finalScriptFrame", u"true",  u"false", u"linear", u"immediate", u"easeIn",
    u"start",       u"advance",          u"skip",  u"begin", u"left",   u"none",      u"middle",
    u"billboard",   u"",                 u"after",
};

bang::Token symbol(fuzzing::DictionaryBytes& bytes) {
    return bang::Token(Symbol(CUT_SCENE_SYMBOLS[bytes.byte() % (sizeof CUT_SCENE_SYMBOLS / sizeof *CUT_SCENE_SYMBOLS)]));
}

// An array of up to `most` dictionaries, each given `fill` to add its own
// well-formed keys; now and then another value in its place.
template <class Fill>
bang::Array dictionaries(fuzzing::DictionaryBytes& bytes, unsigned most, Fill fill) {
    bang::Array result;
    const unsigned count = bytes.byte() % (most + 1);
    for (unsigned i = 0; i < count; ++i) {
        if (bytes.byte() % 9 == 0) {
            result.append(bytes.value(2));
            continue;
        }
        bang::Dictionary entry = bytes.dictionary(2);
        fill(entry);
        result.append(bang::Token(entry));
    }
    return result;
}

bang::Dictionary cutSceneForm(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary form = bytes.dictionary(2);
    form.insert(Symbol(u"shots"), bang::Token(dictionaries(bytes, 4, [&](bang::Dictionary& shot) {
        const std::uint8_t parts = bytes.byte();
        if (parts & 1) shot.insert(Symbol(u"duration"), bang::Token(bytes.number()));
        if (parts & 2) {
            bang::Dictionary camera;
            camera.insert(Symbol(u"frames"), bang::Token(dictionaries(bytes, 4, [&](bang::Dictionary& frame) {
                if (bytes.byte() & 1) frame.insert(Symbol(u"duration"), bang::Token(bytes.number()));
                if (bytes.byte() & 1) frame.insert(Symbol(u"tween"), symbol(bytes));
            })));
            shot.insert(Symbol(u"camera"), bang::Token(camera));
        }
    })));
    bang::Dictionary channel = bytes.dictionary(1);
    channel.insert(Symbol(u"frames"), bang::Token(dictionaries(bytes, 5, [&](bang::Dictionary& frame) {
        frame.insert(Symbol(u"type"), symbol(bytes));
        if (bytes.byte() % 4 != 0) frame.insert(Symbol(u"time"), bang::Token(bytes.number()));
    })));
    form.insert(Symbol(u"scriptChannel"), bang::Token(channel));
    if (bytes.byte() & 1) form.insert(Symbol(u"exitPage"), symbol(bytes));
    return form;
}

bang::Dictionary action(fuzzing::DictionaryBytes& bytes) {
    bang::Dictionary attributes = bytes.dictionary(1);
    bang::Dictionary method = bytes.dictionary(1);
    method.insert(Symbol(u"method"), symbol(bytes));
    attributes.insert(Symbol(u"action"), bang::Token(method));
    return attributes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    video::DirectXCanvas& canvas = fuzzing::sceneCanvas();

    fuzzing::DictionaryBytes bytes(data, size, CUT_SCENE_KEYS, CUT_SCENE_SYMBOLS);
    {
        cutScene::CutScene scene;
        scene.read(cutSceneForm(bytes));
        scene.rewind();
        for (int frame = 0; frame < 6; ++frame) {
            scene.update(frame < 3 ? 0.5f : bytes.number());
            scene.render(canvas);
            scene.isFinished();
        }
        scene.restartScenes();
        scene.read(cutSceneForm(bytes));
        scene.update(1.0f);
        scene.render(canvas);
    }

    GUI::CutSceneWidget cutScenes;
    bang::Dictionary attributes = bytes.dictionary(1);
    attributes.insert(Symbol(u"segments"), bang::Token(dictionaries(bytes, 3, [&](bang::Dictionary& segment) {
        segment.insert(Symbol(u"file"), bang::Token(String(u"missing.!")));
        segment.insert(Symbol(u"audioEvents"), bang::Token(dictionaries(bytes, 3, [&](bang::Dictionary& event) {
            event.insert(Symbol(u"time"), bang::Token(bytes.number()));
        })));
    })));
    cutScenes.read(attributes);
    for (int step = 0; step < 4; ++step) {
        cutScenes.read(action(bytes));
        cutScenes.update(bytes.number());
        cutScenes.renderSelf(canvas);
        framework::Event click(framework::Event::MOUSE_BUTTON_DOWN, math::Point(400, 300), 1);
        click.setClickCount(bytes.byte() % 3);
        cutScenes.handleEvent(click);
    }

    GUI::DialogWidget dialog;
    dialog.read(bytes.dictionary(0));
    dialog.renderSelf(canvas);
    GUI::FlashWidget flash;
    for (int step = 0; step < 3; ++step) {
        flash.read(action(bytes));
        flash.update(bytes.number());
        flash.renderSelf(canvas);
    }
    return 0;
}
