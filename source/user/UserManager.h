#pragma once
// user::UserManager: the player profiles of this computer account. It lists
// them (a name and the number of its file each), remembers the selected name,
// makes one profile current and loads, saves and removes profiles; it keeps
// totals over all profiles (play time, sessions) and three flags.
//
// Its own file, "<documents>/user/userManager.!" (written as its token form
// with ".bin" appended), holds one executable array with one dictionary:
// "profileFileIndex" (the next file index), "profiles" (name and file index of
// each entry in list order) and "selectedProfile" (both only while there are
// profiles), "totalTime", "session", "sentFeedback", "dxdiagRun" and
// "demoVersion".
//
// Names are compared without regard to letter case. A new profile takes the
// next file index, which only ever grows, so a removed profile's number is not
// given again. A profile file that cannot be used (damaged, of another
// version, holding another name) is kept aside under another name before a
// new profile takes its place; so is a manager file that cannot be used.
//
// A process-wide object made on first use; the game keeps no pointer to the
// current profile across a change of profile.

#include <cstdint>

#include "container/Vector.h"
#include "string/XString.h"

namespace bang {
class Dictionary;
}

namespace user {

class Profile;

// One listed profile.
struct ProfileEntry {
    String name;
    std::uint32_t fileIndex = 0;
};

class UserManager {
public:
    static UserManager& instance();
    // The current profile; null when none is loaded.
    static Profile* currentProfile();
    // Deletes the manager with its entries and the current profile, unsaved
    // (tests start afresh).
    static void destroyInstance();

    // "<documents>/user/userManager.!" and "<documents>/user/<file index>.!".
    static String filePath();
    static String profilePath(std::uint32_t fileIndex);

    // Reads the manager's file; without one the defaults stay. Loads no profile.
    void load();
    // The current profile to its file, then the manager's file (the folder
    // "user" is made first). False when either could not be written.
    bool save();

    // A new entry with the next file index; the name becomes the selected one.
    // Refused (false, one log line) when an entry has the name in any letter case.
    bool addProfile(const String& name);
    bool profileExists(const String& name) const;
    // Makes the profile of the name current: the profile that was current is
    // saved, its world unloaded and deleted; the new one loads its file or,
    // when there is none or it cannot be used, starts as a new game. The
    // current profile of the same name only resumes. Refused (false, one log
    // line, nothing changed) when no entry has the name.
    bool loadProfile(const String& name);
    // Takes every entry of the name out and deletes its files (the profile's
    // file, its token form, and the files of the folder named
    // "<file index>_*.*"). The current profile of that name goes unsaved, with
    // its world; a removed selected name gives way to the first remaining entry.
    void removeProfile(const String& name);
    // The names, sorted without regard to letter case (equal names in list order).
    void listProfiles(container::Vector<String>& names) const;

    const String& selectedProfile() const { return m_selectedProfile; }
    void setSelectedProfile(const String& name) { m_selectedProfile = name; }
    unsigned profileCount() const { return m_profiles.size(); }
    const ProfileEntry& profileAt(unsigned index) const { return *m_profiles.get(index); }
    std::uint32_t nextFileIndex() const { return m_nextFileIndex; }
    float totalPlayTime() const { return m_totalPlayTime; }
    std::uint32_t sessionCount() const { return m_sessionCount; }
    bool sentFeedback() const { return m_sentFeedback; }
    void setSentFeedback(bool sent) { m_sentFeedback = sent; }
    bool diagnosticsRun() const { return m_diagnosticsRun; }
    bool isDemoVersion() const { return m_demoVersion; }

    // A frame of play: the totals and the current profile's play time.
    void update(float seconds);
    // A run of the game: the totals and the current profile's sessions.
    void countSession();

private:
    UserManager() = default;
    ~UserManager();
    UserManager(const UserManager&) = delete;
    UserManager& operator=(const UserManager&) = delete;

    // The manager's file dictionary into the fields.
    void read(const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;
    // The islands, the animals' records: gone.
    static void unloadWorld();
    // A new game for the current profile.
    void setUpNewProfile();
    // The profile's file, its token form and its companion files.
    static void removeProfileFiles(std::uint32_t fileIndex);

    container::Vector<ProfileEntry*> m_profiles;
    std::uint32_t m_nextFileIndex = 0;
    String m_selectedProfile;
    Profile* m_currentProfile = nullptr;
    float m_totalPlayTime = 0.0f;
    std::uint32_t m_sessionCount = 0;
    bool m_sentFeedback = false;
    bool m_diagnosticsRun = false;
    bool m_demoVersion = true;
};

}  // namespace user
