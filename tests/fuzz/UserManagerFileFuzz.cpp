// The user manager's file from any bytes: it is read as the loader reads it;
// the profiles it lists are listed, one is loaded (a new game, as no profile
// file is there), a profile is added, everything is saved and read back, and
// the first profile is removed.

#include <cstddef>
#include <cstdint>

#include "FuzzPlayerFiles.h"
#include "user/Profile.h"
#include "user/UserManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::setUpPlayerFiles();
    fuzzing::writePlayerFile(u"userManager.!", data, size);
    user::UserManager::destroyInstance();
    user::UserManager& users = user::UserManager::instance();
    users.load();
    container::Vector<String> names;
    users.listProfiles(names);
    users.profileExists(users.selectedProfile());
    if (users.profileCount() > 0 && users.profileCount() < 100) {
        users.loadProfile(users.profileAt(users.profileCount() - 1).name);
        users.update(0.5f);
        users.countSession();
    }
    users.addProfile(String(u"Fuzz"));
    if (users.save()) {
        user::UserManager::destroyInstance();
        user::UserManager::instance().load();
    }
    if (user::UserManager::instance().profileCount() > 0)
        user::UserManager::instance().removeProfile(user::UserManager::instance().profileAt(0).name);
    user::UserManager::destroyInstance();
    fuzzing::forgetPlayerFiles();
    return 0;
}
