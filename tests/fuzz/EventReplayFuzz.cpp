// The event replay file from any bytes: the events it reads are played out,
// each posted to the window-event queue when due, and the queue is emptied.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "FuzzSupport.h"
#include "game/EventReplay.h"
#include "platform/Window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    game::EventReplay replay(game::EventReplay::parse(text, String(u"replay")));
    // One event a frame at most; after some frames the clock jumps past every time.
    for (unsigned frame = 0; !replay.isFinished(); ++frame)
        replay.update(frame < 64 ? 0.033f : std::numeric_limits<float>::infinity());
    platform::clearPostedWindowEvents();
    return 0;
}
