#pragma once
// What the bubble-chain game's fuzz targets share: the application, a window
// of the tests' size and the minigame's engine, made once per process; and
// the forms of points and procedures the targets build from the bytes.

#include <initializer_list>

#include "FuzzDictionaryBytes.h"
#include "FuzzSupport.h"
#include "PufferPopper/source/PufferPopper.h"
#include "animation/SkeletonAssets.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "framework/Framework.h"
#include "framework/GameEngine.h"
#include "math/Vector3D.h"
#include "video/SizedWindow.h"

namespace pufferpopper_fuzzing {

class PufferFuzzApplication : public Framework {
public:
    String applicationName() override { return String(u"Marova2"); }
};

// Once per process: the application, a window of the tests' size and the
// minigame's engine, current.
inline pufferPopper::PufferPopper& pufferEngine() {
    static pufferPopper::PufferPopper* engine = [] {
        fuzzing::answerMessageBoxes();
        animation::installSkeletonServices();
        Framework::setInstance(new PufferFuzzApplication());
        video_testing::SizedWindow::install(800, 600);
        bang::Interpreter::stepLimit = 20000;
        bang::Interpreter::procedureDepthLimit = 200;
        auto* made = new pufferPopper::PufferPopper();
        framework::setCurrentGameEngine(made);
        return made;
    }();
    return *engine;
}

inline bang::Token numbers(std::initializer_list<float> values) {
    bang::Array array;
    for (float value : values) array.append(bang::Token(value));
    return bang::Token(array);
}

inline math::Vector3D pointFrom(fuzzing::DictionaryBytes& bytes, float scale) {
    const float x = bytes.number() * scale;
    const float y = bytes.number() * scale;
    return math::Vector3D(x, y, bytes.number() * scale);
}

inline bang::Token pointToken(fuzzing::DictionaryBytes& bytes, float scale) {
    const math::Vector3D point = pointFrom(bytes, scale);
    return numbers({point.x, point.y, point.z});
}

// A procedure that leaves the value.
inline void defineLeaving(bang::ScriptManager& scripts, const char16_t* name, const bang::Token& value) {
    bang::Array body;
    body.append(value);
    scripts.globals().insert(Symbol(name), bang::Token(body, true));
}

}  // namespace pufferpopper_fuzzing
