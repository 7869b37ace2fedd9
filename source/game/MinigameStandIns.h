#pragma once
// Stand-ins for what the game builtins and widgets need of the microgame
// before it is built: the least of the microgame manager with its current
// microgame. The work that builds the microgame framework replaces these
// classes and rewires their callers (game/LevelBuiltins.cpp,
// gui/game/MicrogameWidget.cpp).

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "misc/Symbol.h"

namespace framework {
class Event;
}
namespace video {
class Canvas;
}

namespace microgame {

class Microgame {
public:
    virtual ~Microgame();
    virtual void update(float step);
    virtual void render(video::Canvas& canvas);
    // True when the microgame consumed the event.
    virtual bool handleEvent(const framework::Event& event);
    // A script method; the result is left as it is when the method has none.
    // "levelRestart" begins the level again; any other is logged as not handled.
    virtual void callMethod(Symbol method, const bang::Dictionary& arg, bang::Token& result);
    virtual void restartLevel();
};

class MicrogameManager {
public:
    // Made on first use.
    static MicrogameManager* instance();
    static void destroyInstance();

    // Null while no microgame runs. Not owned.
    Microgame* current() const { return m_current; }
    void setCurrent(Microgame* microgame) { m_current = microgame; }

private:
    Microgame* m_current = nullptr;
};

}  // namespace microgame
