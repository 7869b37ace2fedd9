#pragma once
// The task photos of the quest log: a snapshot of 256 by 192 pixels in the
// first 192 rows of a 256 by 256 surface, saved per profile and task as
// "<documents>/user/<profile file index>_<task index>.png".

#include <cstdint>

#include "string/XString.h"

namespace math {
class Rectangle;
}
namespace surface {
class Surface;
}
namespace video {
class Canvas;
}

namespace GUI {

// The side of the photo's surface, and the picture's width and aspect in it.
constexpr std::uint32_t QUEST_LOG_PHOTO_SIZE = 256;
constexpr float QUEST_LOG_PHOTO_ASPECT = 0.75f;

// The photo file of the profile and the task; empty without an application.
String questLogPhotoPath(std::uint32_t profileFileIndex, std::uint32_t taskIndex);

// The snapshot of the window region into the surface (size and width 256,
// aspect 0.75); `area` receives the picture's part of the surface.
bool takeQuestLogPhoto(video::Canvas& canvas, const math::Rectangle& region, math::Rectangle& area,
                       surface::Surface& surface);

// Writes the surface as the photo of the current profile and the
// progression's current task; false (nothing written) without a profile or
// when the file could not be written.
bool saveQuestLogPhoto(const surface::Surface& surface);

}  // namespace GUI
