#pragma once
// Stand-ins for the definition families and the user manager that the loader
// and the application call but that are not built yet: the plant visuals, the
// progression, and the user manager. Each keeps its place in the
// loader's steps (and in the application's frame and shut-down) and says in
// one log line that it reads nothing; the issue that builds the real thing
// deletes its stand-in here and calls the real one at the same places.

#include <cstdint>

namespace game::standin {

// "/config/plantVisuals.!" into the plant visual table.
void definePlantVisuals();
void defineProgression();

// The user manager: it keeps no profiles; it counts the sessions it is told of
// and the saves asked of it, writing nothing.
class UserManager {
public:
    static UserManager& instance();
    // Forgets the counts (tests start afresh).
    static void destroyInstance();

    void load();
    void countSession() { ++m_sessions; }
    void save();
    // Play time and the current profile.
    void update(float step) {}

    std::uint32_t sessionCount() const { return m_sessions; }
    std::uint32_t saveCount() const { return m_saves; }

private:
    UserManager() = default;

    std::uint32_t m_sessions = 0;
    std::uint32_t m_saves = 0;
};

}  // namespace game::standin
