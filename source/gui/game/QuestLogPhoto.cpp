/*
 * Names, takes and saves quest log photos. The path is the user folder plus "/<profile file
 * index>_<task index>.png": profile 3 and task 12 give "<folder>/3_12.png". The path is empty when
 * the user folder is empty. saveQuestLogPhoto builds the path from the current profile and the
 * progression's current task, so a second photo of the same task writes over the first.
 */
#include "gui/game/QuestLogPhoto.h"

#include "game/Snapshot.h"
#include "metagame/Progression.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"
#include "user/Profile.h"
#include "user/UserFiles.h"
#include "user/UserManager.h"

namespace GUI {

String questLogPhotoPath(std::uint32_t profileFileIndex, std::uint32_t taskIndex) {
    const String folder = user::userFolder();
    if (folder.numChars() == 0) return String();
    return folder + u"/" + string::fromUInt(profileFileIndex) + u"_" + string::fromUInt(taskIndex) + u".png";
}

bool takeQuestLogPhoto(video::Canvas& canvas, const math::Rectangle& region, math::Rectangle& area,
                       surface::Surface& surface) {
    return game::captureSnapshot(canvas, region, area, surface, QUEST_LOG_PHOTO_SIZE, QUEST_LOG_PHOTO_SIZE,
                                 QUEST_LOG_PHOTO_ASPECT);
}

bool saveQuestLogPhoto(const surface::Surface& surface) {
    const user::Profile* profile = user::UserManager::currentProfile();
    // Checked before the path is built, so a missing profile is never dereferenced and an invalid
    // surface never reaches the PNG writer.
    if (!profile || !surface.isValid()) return false;
    const String path = questLogPhotoPath(profile->fileIndex(), metagame::Progression::instance()->currentTaskIndex());
    if (path.numChars() == 0) return false;
    // The user folder is made before writing, so the first photo does not depend on the folder
    // already existing.
    user::makeUserFolder();
    return surface::PNGLoader::savePNG(path, surface, -1);
}

}  // namespace GUI
