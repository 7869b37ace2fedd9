#include "interaction/InteractionManager.h"

#include "error/ErrorReport.h"
#include "interaction/Director.h"

namespace interaction {

InteractionManager::InteractionManager(island::Island& island) : m_island(island) {
    m_director.reset(makeDirector(Symbol(u"default"), *this));
}

InteractionManager::~InteractionManager() = default;

void InteractionManager::update(float dt) {
    if (m_director) m_director->update(dt);
}

void InteractionManager::draw(video::Canvas& canvas) {
    if (m_director) m_director->draw(canvas);
}

void InteractionManager::setDirector(Symbol name) {
    if (m_director && m_director->name() == name) return;
    Director* made = makeDirector(name, *this);
    if (!made) {
        error::warning(u"source/interaction/InteractionManager.cpp", __LINE__,
                       "interaction::InteractionManager::setDirector",
                       u"There is no director '" + String(name.text() ? name.text() : u"") +
                           u"'; the island keeps its director.",
                       false);
        return;
    }
    m_director.reset(made);
}

}  // namespace interaction
