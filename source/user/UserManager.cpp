/*
 * Keeps the list of player profiles, the selected name, the one current Profile and totals over
 * all profiles, and moves them between memory and the manager's saved file. load runs the file,
 * checks that it leaves a dictionary with a usable "profiles" array, then read fills the fields;
 * save writes the current profile's file first and then the manager's own through write.
 * loadProfile, removeProfile and setUpNewProfile switch the current profile, tearing the world
 * down through unloadWorld and rebuilding it for a new game. The manager owns its entries and the
 * current profile and deletes them.
 */
#include "user/UserManager.h"

#include <cstdio>

#include "animal/AnimalDatabase.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "file/XFile.h"
#include "framework/BetaLog.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "island/Object.h"
#include "metagame/Progression.h"
#include "misc/Log.h"
#include "user/Profile.h"
#include "user/UserFiles.h"

namespace user {

namespace {

// Made by the first call of instance and deleted only by destroyInstance.
UserManager* s_instance = nullptr;

// The reader name passed to every lookup and shown at the start of each log line about the
// manager's file.
const char16_t* const USER_MANAGER_READER = u"user::UserManager::load";

// The keys of the manager's file dictionary; read and write use the same set, so a field saved
// under a key is read back from it.
struct ManagerKeys {
    Symbol profileFileIndex{u"profileFileIndex"};
    Symbol profiles{u"profiles"};
    Symbol selectedProfile{u"selectedProfile"};
    Symbol totalTime{u"totalTime"};
    Symbol session{u"session"};
    Symbol sentFeedback{u"sentFeedback"};
    Symbol dxdiagRun{u"dxdiagRun"};
    Symbol demoVersion{u"demoVersion"};
};

// Made once on the heap and never destroyed, so the keys stay valid for the whole run.
const ManagerKeys& managerKeys() {
    static const auto* keys = new ManagerKeys();
    return *keys;
}

// Both turned to lower case, then compared exactly.
bool sameName(const String& a, const String& b) { return a.lowerCase() == b.lowerCase(); }

}  // namespace

// Made on first use; every later call returns the same object until destroyInstance.
UserManager& UserManager::instance() {
    if (!s_instance) s_instance = new UserManager();
    return *s_instance;
}

Profile* UserManager::currentProfile() { return instance().m_currentProfile; }

// After this the next instance call makes a fresh manager with the defaults.
void UserManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// The entries are owned as raw pointers, so each is deleted here, and so is the current profile.
UserManager::~UserManager() {
    m_profiles.deleteAllValues();
    delete m_currentProfile;
}

String UserManager::filePath() {
    const String folder = userFolder();
    // An empty path tells callers there is no player folder, so nothing is read or written.
    return folder.numChars() > 0 ? folder + u"/userManager.!" : String();
}

String UserManager::profilePath(std::uint32_t fileIndex) {
    const String folder = userFolder();
    return folder.numChars() > 0 ? folder + u"/" + string::fromUInt(fileIndex) + u".!" : String();
}

// ---- the manager's file ---------------------------------------------------------------------------------------

void UserManager::load() {
    const String path = filePath();
    // A missing file is no fault: the defaults stay and nothing is logged or set aside.
    if (path.numChars() == 0 || !savedFileExists(path)) return;
    container::Vector<bang::Token> operands;
    // The dictionary must be the last operand, the top of the stack; anything under it is ignored.
    if (!runSavedFile(path, operands) || operands.isEmpty() || operands.back().type() != bang::TYPE_DICT) {
        logReportf(u"%s: %s leaves no dictionary; it is kept aside and the list of profiles starts empty",
                   USER_MANAGER_READER, path.text());
        setAside(path);
        return;
    }
    // A list of profiles that is no list would save as none: the file is damaged.
    const bang::Token* profiles = operands.back().dictionary().lookup(managerKeys().profiles);
    // A missing "profiles" key passes, since write leaves it out when there are no profiles; only
    // one of another type is rejected.
    if (profiles && profiles->type() != bang::TYPE_ARRAY) {
        logReportf(u"%s: the \"profiles\" of %s are no array; the file is kept aside and the list of profiles "
                   u"starts empty",
                   USER_MANAGER_READER, path.text());
        setAside(path);
        return;
    }
    // Only a file that passed both checks reaches read, so a rejected file changes no field.
    read(operands.back().dictionary());
}

void UserManager::read(const bang::Dictionary& dictionary) {
    const ManagerKeys& k = managerKeys();
    // Each key is looked up with the type its field holds, under this reader's name.
    bang::lookup(dictionary, k.profileFileIndex, bang::TYPE_NUM, m_nextFileIndex, USER_MANAGER_READER);
    bang::Array profiles;
    if (bang::lookup(dictionary, k.profiles, bang::TYPE_ARRAY, profiles, USER_MANAGER_READER)) {
        // An odd-sized array has a last name without an index: it counts as skipped from the
        // start, so five elements give two pairs checked and one element skipped.
        unsigned skipped = profiles.size() % 2;
        for (unsigned i = 0; i + 1 < profiles.size(); i += 2) {
            const bang::Token& name = profiles.get(i);
            const bang::Token& index = profiles.get(i + 1);
            if (name.type() != bang::TYPE_STRING || index.type() != bang::TYPE_NUM) {
                ++skipped;
                continue;
            }
            // The number is turned into an unsigned file index; entries with the same name are all
            // kept.
            m_profiles.put(new ProfileEntry{name.string(), index.asUnsigned()});
        }
        if (skipped > 0)
            logReportf(u"%s: %u entries of \"profiles\" are not a name followed by a file index; skipped",
                       USER_MANAGER_READER, skipped);
    }
    // A file index in use is never given again, whatever the file says.
    for (const ProfileEntry* entry : m_profiles) {
        // A listed index at or above the next one moves it past: with the next index 5 and an
        // entry using 7, new profiles start at 8. UINT32_MAX is passed over, since adding one
        // would wrap to 0.
        if (entry->fileIndex < m_nextFileIndex || entry->fileIndex == UINT32_MAX) continue;
        logReportf(u"%s: the profile %s uses the file index %u; new profiles start after it", USER_MANAGER_READER,
                   entry->name.text(), entry->fileIndex);
        m_nextFileIndex = entry->fileIndex + 1;
    }
    // The selected name is read as it was saved and is not checked against the list.
    bang::lookup(dictionary, k.selectedProfile, bang::TYPE_STRING, m_selectedProfile, USER_MANAGER_READER);
    bang::lookup(dictionary, k.totalTime, bang::TYPE_NUM, m_totalPlayTime, USER_MANAGER_READER);
    bang::lookup(dictionary, k.session, bang::TYPE_NUM, m_sessionCount, USER_MANAGER_READER);
    bang::lookup(dictionary, k.sentFeedback, bang::TYPE_SYMBOL, m_sentFeedback, USER_MANAGER_READER);
    bang::lookup(dictionary, k.dxdiagRun, bang::TYPE_SYMBOL, m_diagnosticsRun, USER_MANAGER_READER);
    bang::lookup(dictionary, k.demoVersion, bang::TYPE_SYMBOL, m_demoVersion, USER_MANAGER_READER);
}

bool UserManager::save() {
    const String path = filePath();
    if (path.numChars() == 0) return false;
    makeUserFolder();
    bool saved = true;
    // The current profile is saved first; a failure there does not stop the manager's own file
    // from being written, but it makes the result false.
    if (m_currentProfile) saved = m_currentProfile->save(profilePath(m_currentProfile->fileIndex()));
    bang::Dictionary file;
    write(file);
    // The manager's file is written before the result of the profile save is looked at, so both
    // are always attempted.
    return saveDictionary(path, file) && saved;
}

void UserManager::write(bang::Dictionary& dictionary) const {
    const ManagerKeys& k = managerKeys();
    // Numbers go into the file as floats and are read back as numbers of the fields' own types.
    dictionary.insert(k.profileFileIndex, bang::Token(static_cast<float>(m_nextFileIndex)));
    if (!m_profiles.isEmpty()) {
        bang::Array profiles;
        for (const ProfileEntry* entry : m_profiles) {
            profiles.append(bang::Token(entry->name));
            profiles.append(bang::Token(static_cast<float>(entry->fileIndex)));
        }
        dictionary.insert(k.profiles, bang::Token(profiles));
        // The selected name is written only together with the list, so a file without profiles
        // holds neither.
        dictionary.insert(k.selectedProfile, bang::Token(m_selectedProfile));
    }
    dictionary.insert(k.totalTime, bang::Token(m_totalPlayTime));
    dictionary.insert(k.session, bang::Token(static_cast<float>(m_sessionCount)));
    dictionary.insert(k.sentFeedback, bang::Token::fromBool(m_sentFeedback));
    dictionary.insert(k.dxdiagRun, bang::Token::fromBool(m_diagnosticsRun));
    dictionary.insert(k.demoVersion, bang::Token::fromBool(m_demoVersion));
}

// ---- the profiles ------------------------------------------------------------------------------------------------

bool UserManager::addProfile(const String& name) {
    if (profileExists(name)) {
        logReportf(u"user::UserManager::addProfile: there is a profile named %s already; no second one is added",
                   name.text());
        return false;
    }
    // The entry takes the current next index and the counter moves on, so indices handed out here
    // never repeat.
    m_profiles.put(new ProfileEntry{name, m_nextFileIndex++});
    // The name is selected in the spelling given here.
    m_selectedProfile = name;
    return true;
}

bool UserManager::profileExists(const String& name) const {
    for (const ProfileEntry* entry : m_profiles)
        if (sameName(entry->name, name)) return true;
    return false;
}

bool UserManager::loadProfile(const String& asked) {
    // A copy: the name may be the current profile's, which is about to go.
    const String name = asked;
    BetaLog::instance()->addEvent(Symbol(u"Load profile"), bang::Token(name));
    // The current profile of the same name, in any letter case, is not reloaded from its file; it
    // only resumes.
    if (m_currentProfile && sameName(m_currentProfile->name(), name)) {
        metagame::Progression::instance()->resumeAfterLoad();
        return true;
    }
    const ProfileEntry* entry = nullptr;
    for (const ProfileEntry* candidate : m_profiles) {
        if (sameName(candidate->name, name)) {
            entry = candidate;
            break;
        }
    }
    if (!entry) {
        logReportf(u"user::UserManager::loadProfile: there is no profile named %s; nothing is loaded", name.text());
        return false;
    }
    if (m_currentProfile) {
        // The old profile is saved to its own file before its world goes; a failed save does not
        // stop the switch.
        m_currentProfile->save(profilePath(m_currentProfile->fileIndex()));
        unloadWorld();
        delete m_currentProfile;
        m_currentProfile = nullptr;
    }
    // The selected name takes the spelling asked for, while the new Profile takes the spelling
    // stored in the entry.
    m_selectedProfile = name;
    m_currentProfile = new Profile(entry->name, entry->fileIndex);
    const String path = profilePath(entry->fileIndex);
    if (!m_currentProfile->load(path)) {
        // A file that is there but cannot be used stays for the player, out
        // of the way of the new game's first save.
        if (path.numChars() > 0 && savedFileExists(path)) setAside(path);
        // A profile with no usable file starts as a new game and keeps the entry's name and file
        // index.
        setUpNewProfile();
    }
    // Reached by every path that loads a profile, whether from its file or as a new game.
    metagame::Progression::instance()->resumeAfterLoad();
    return true;
}

void UserManager::unloadWorld() {
    island::Islands& islands = island::Islands::instance();
    // Every island is deactivated while the list still holds it; only then is the list emptied by
    // reading an empty array.
    for (std::uint32_t i = 0; i < islands.islandCount(); ++i) islands.island(i)->deactivate();
    islands.read(bang::Array());
    // The animals' records are made afresh, so nothing of the old profile's world is left.
    animal::AnimalDatabase::instance().createAIRecords();
}

void UserManager::setUpNewProfile() {
    island::Islands& islands = island::Islands::instance();
    islands.createDefaultIslands();
    metagame::Progression& progression = *metagame::Progression::instance();
    // The progression starts its first task, and that task's island is the one made current below.
    progression.startTask(progression.firstTaskName());
    const std::uint32_t index = progression.currentTaskIslandIndex();
    // An index with no island leaves the current island and the objects as they are, and only the
    // unlocking below is done.
    if (island::Island* current = islands.island(index)) {
        islands.setCurrent(index);
        current->setState(island::Island::PLAY);
        for (island::Object* object = current->firstObject(); object; object = object->next()) object->onNewGame();
    }
    // Unlocks the levels of "cocoBowl" for the new profile.
    m_currentProfile->unlockAllLevels(Symbol(u"cocoBowl"));
}

void UserManager::removeProfile(const String& asked) {
    // A copy: the name may be one of the entries about to go.
    const String name = asked;
    const bool selected = sameName(name, m_selectedProfile);
    // Only the profile removed goes with its world: another one that is
    // current stays as it is.
    if (m_currentProfile && sameName(m_currentProfile->name(), name)) {
        unloadWorld();
        delete m_currentProfile;
        m_currentProfile = nullptr;
    }
    // The index moves only past entries that stay, because removeAt closes the gap at the same
    // index; every entry of the name, in any letter case, is removed.
    for (unsigned i = 0; i < m_profiles.size();) {
        ProfileEntry* entry = m_profiles.get(i);
        if (!sameName(entry->name, name)) {
            ++i;
            continue;
        }
        removeProfileFiles(entry->fileIndex);
        // The entry is taken out of the list and deleted, after its files are gone.
        delete m_profiles.removeAt(i);
    }
    // The first remaining entry in list order, not in sorted order, becomes the selected one; with
    // none left the selected name is empty.
    if (selected) m_selectedProfile = m_profiles.isEmpty() ? String() : m_profiles.get(0)->name;
}

void UserManager::removeProfileFiles(std::uint32_t fileIndex) {
    const String folder = userFolder();
    if (folder.numChars() == 0) return;
    const String path = profilePath(fileIndex);
    // The profile's file and its token form are removed only where they exist.
    for (const String& file : {path, path + u".bin"})
        if (file::exists(file)) file::remove(file);
    container::Vector<Symbol> companions;
    // Files whose names start with the file index and an underscore, such as "3_" for index 3, are
    // the profile's companion files and are removed one by one, each noted on standard error.
    file::listFiles(folder, string::fromUInt(fileIndex) + u"_*.*", companions);
    for (Symbol companion : companions) {
        const String file = folder + u"/" + companion.toString();
        std::fprintf(stderr, "Removing user profile file: %s\n", file.toUtf8().c_str());
        file::remove(file);
    }
}

void UserManager::listProfiles(container::Vector<String>& names) const {
    names.clear();
    for (const ProfileEntry* entry : m_profiles) {
        const String lower = entry->name.lowerCase();
        unsigned at = 0;
        while (at < names.size() && names.get(at).lowerCase().compare(lower) != 2) ++at;
        // An insertion sort: each name goes before the first listed name for which compare gives
        // 2, or at the end when there is none.
        if (at < names.size())
            names.insertAt(at, entry->name);
        else
            names.put(entry->name);
    }
}

// ---- per frame and per run ----------------------------------------------------------------------------------------

void UserManager::update(float seconds) {
    // The totals grow even while no profile is current; only the profile's own time waits for one.
    m_totalPlayTime += seconds;
    if (m_currentProfile) m_currentProfile->addPlayTime(seconds);
}

void UserManager::countSession() {
    ++m_sessionCount;
    if (m_currentProfile) m_currentProfile->countSession();
}

}  // namespace user
