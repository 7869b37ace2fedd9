/*
 * The manager owns raw Interaction pointers in a vector and its director through a unique_ptr.
 * update steps each interaction and erases and deletes any it finds finished right away. It runs
 * the director last, so the director sees the animals released in that frame. Notices are
 * forwarded by index to every entry in order.
 */
#include "interaction/InteractionManager.h"

#include "error/ErrorReport.h"
#include "interaction/Director.h"
#include "interaction/Interaction.h"

namespace interaction {

InteractionManager::InteractionManager(island::Island& island) : m_island(island) {
    // makeDirector may return null; the manager then runs without a director, and update and draw
    // skip it.
    m_director.reset(makeDirector(Symbol(u"default"), *this));
}

InteractionManager::~InteractionManager() {
    // Interactions are deleted first, while the director still exists.
    clear();
    m_director.reset();
}

void InteractionManager::update(float dt) {
    // By index and the current length: an update may add interactions, or
    // finish one the loop has passed (that one goes in the next frame).
    std::size_t i = 0;
    // The size is read again on each pass, so entries appended during the loop are stepped too.
    // After an erase, i stays put, because the next entry has moved into slot i.
    while (i < m_interactions.size()) {
        Interaction* interaction = m_interactions[i];
        interaction->updateIfRunning(dt);
        if (interaction->isFinished()) {
            m_interactions.erase(m_interactions.begin() + static_cast<std::ptrdiff_t>(i));
            delete interaction;
        } else {
            ++i;
        }
    }
    if (m_director) m_director->update(dt);
}

void InteractionManager::add(Interaction* interaction) {
    // Null is ignored, so the result of a failed create can be passed in without a check.
    if (interaction) m_interactions.push_back(interaction);
}

void InteractionManager::clear() {
    // Each entry is popped from the back before it is deleted.
    while (!m_interactions.empty()) {
        Interaction* last = m_interactions.back();
        m_interactions.pop_back();
        delete last;
    }
}

Interaction* InteractionManager::findRunning(Symbol name) const {
    for (Interaction* interaction : m_interactions)
        if (!interaction->isFinished() && interaction->name() == name) return interaction;
    return nullptr;
}

// The forwarding goes by index: a notice may abort interactions, never add or delete them.
void InteractionManager::objectTaken(island::Object* object, island::Object* taker) {
    for (std::size_t i = 0; i < m_interactions.size(); ++i) m_interactions[i]->objectTaken(object, taker);
}

void InteractionManager::objectRemoved(island::Object* object) {
    for (std::size_t i = 0; i < m_interactions.size(); ++i) m_interactions[i]->objectRemoved(object);
}

void InteractionManager::attachLineRemoved(item::AttachLine* line) {
    for (std::size_t i = 0; i < m_interactions.size(); ++i) m_interactions[i]->attachLineRemoved(line);
}

void InteractionManager::attachLineOccupied(item::AttachLine* line) {
    for (std::size_t i = 0; i < m_interactions.size(); ++i) m_interactions[i]->attachLineOccupied(line);
}

void InteractionManager::screenChanging(screen::Screen* current, Symbol next) {
    for (std::size_t i = 0; i < m_interactions.size(); ++i) m_interactions[i]->screenNotification(current, next);
}

void InteractionManager::draw(video::Canvas& canvas) {
    if (m_director) m_director->draw(canvas);
}

void InteractionManager::setDirector(Symbol name) {
    // For the same name it returns early, keeping the running director and its state.
    if (m_director && m_director->name() == name) return;
    Director* made = makeDirector(name, *this);
    if (!made) {
        error::warning(u"source/interaction/InteractionManager.cpp", __LINE__,
                       "interaction::InteractionManager::setDirector",
                       u"There is no director '" + String(name.text() ? name.text() : u"") +
                           u"'; the island keeps its director.",
                       false);
        // The fallback runs only when there is no director at all, and it may again give null.
        if (!m_director) m_director.reset(makeDirector(Symbol(u"default"), *this));
        return;
    }
    // reset deletes the previous director.
    m_director.reset(made);
}

}  // namespace interaction
