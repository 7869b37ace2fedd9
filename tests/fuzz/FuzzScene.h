#pragma once
// The set-up of the targets that read scene data and draw it: every message
// box answered, the skeleton services installed, the default database with
// the framework's script manager (whose managers hand out placeholders and
// whose scripts the data may run), and a canvas without a device. Made on the
// first call and kept for the process.

#include "FuzzSupport.h"
#include "animation/SkeletonAssets.h"
#include "bang/FrameworkStartUp.h"
#include "video/DirectXCanvas.h"

namespace fuzzing {

inline video::DirectXCanvas& sceneCanvas() {
    static const bool ready = (answerMessageBoxes(), animation::installSkeletonServices(), true);
    (void)ready;
    static bang::FrameworkStartUp startUp(false);
    static video::DirectXCanvas canvas;
    return canvas;
}

}  // namespace fuzzing
