#include "PufferPopper/source/PufferPopperLevel.h"

#include "PufferPopper/source/SurfaceEffect.h"
#include "video/Canvas.h"

namespace pufferPopper {

Level::~Level() {
    for (unsigned i = 0; i < m_surfaceEffects.size(); ++i) delete m_surfaceEffects.get(i);
}

void Level::update(float step) {
    for (unsigned i = 0; i < m_surfaceEffects.size();) {
        SurfaceEffect* effect = m_surfaceEffects.get(i);
        effect->update(step);
        if (effect->isDone()) {
            delete m_surfaceEffects.removeAt(i);
            continue;
        }
        ++i;
    }
}

void Level::render(video::Canvas& canvas) {
    for (unsigned i = 0; i < m_surfaceEffects.size(); ++i) m_surfaceEffects.get(i)->render3D(canvas, Symbol::empty());
}

}  // namespace pufferPopper
