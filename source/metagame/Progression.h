#pragma once
// metagame::Progression: how far the player has come through the game's
// tasks. Made on first use and kept for the life of the process.
//
// Only the end of a task's introduction is here so far (the cut scenes tell
// it); the tasks themselves come later. Until they do, finishing an
// introduction only tells the listener, when one is set.

#include <functional>

namespace metagame {

class Progression {
public:
    static Progression* instance();

    Progression(const Progression&) = delete;
    Progression& operator=(const Progression&) = delete;

    // The current task's introduction is over.
    void finishIntro();

    // Called by finishIntro; an empty function removes it.
    void setIntroFinishedListener(std::function<void()> listener) { m_introFinished = std::move(listener); }

private:
    Progression() = default;

    std::function<void()> m_introFinished;
};

}  // namespace metagame
