#pragma once
// The six keys that fly a camera or walk an avatar, in the framework's key
// numbering: "w" forward, "s" backward, "a" left, "d" right, "q" up and
// "Left Ctrl" down.

#include <cstdint>

#include "framework/KeyCodes.h"

namespace scene {

struct MovementKeys {
    std::int32_t forward = 'w';
    std::int32_t backward = 's';
    std::int32_t left = 'a';
    std::int32_t right = 'd';
    std::int32_t up = 'q';
    std::int32_t down = framework::KEY_LEFT_CTRL;
};

}  // namespace scene
