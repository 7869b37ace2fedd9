// A player profile's file from any bytes: it is loaded as the game loads it
// (run as a script that must leave one dictionary); a profile that loads is
// asked about every minigame's progress, stepped through each game's levels,
// its task's meter is moved, and it is written, saved and loaded again with
// every island and item it had (made, or kept as read).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzPlayerFiles.h"
#include "island/Island.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "user/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::setUpPlayerFiles();
    const String path = fuzzing::writePlayerFile(u"0.!", data, size);
    {
        user::Profile profile(String(u"Ann"), 0);
        if (profile.load(path)) {
            for (Symbol game : user::Profile::gameNames()) {
                const Symbol stored = profile.gamePath(game);
                profile.levelsAvailable(game, stored);
                profile.isPathLocked(game, stored);
                profile.isOnChallengeLevel(game);
                profile.isOnFinalLevel(game);
                profile.isTreasureCollected(game, profile.gameLevel(game));
                profile.setTreasureCollected(game, 3, !profile.isTreasureCollected(game, 3));
                profile.stepForward(game);
                profile.stepBack(game);
                profile.isGameRevealed(game);
                profile.isHelpDisplayed(game);
            }
            profile.cocoBowlRecord(Symbol(u"dock"));
            profile.setCocoBowlRecord(Symbol(u"dock"), profile.cocoBowlRecord(Symbol(u"dock")) + 1);
            profile.setSandDollars(profile.sandDollars() + 1);
            metagame::Progression& progression = *metagame::Progression::instance();
            if (metagame::Task* task = progression.currentTask()) {
                task->meterFraction();
                task->lockedIconCount();
                task->addSandDollarsSpent(60);
                task->updateIcons(0.5f);
                task->removeSandDollarsSpent(task->progress() + 1);
                progression.levelText(Symbol(u"fishSwap"));
            }
            bang::Dictionary written;
            profile.write(written);
            // Every saved island comes back: made again, or kept as it was
            // (and the items of each island likewise).
            island::Islands& islands = island::Islands::instance();
            const std::uint32_t saved = islands.islandCount() + islands.keptIslandCount();
            const unsigned items = fuzzing::savedItemCount();
            const String again = user::userFolder() + u"/1.!";
            if (profile.save(again)) {
                user::Profile reread(String(u"Ann"), 1);
                if (reread.load(again) &&
                    (islands.islandCount() + islands.keptIslandCount() != saved || fuzzing::savedItemCount() != items))
                    std::abort();
            }
        }
    }
    fuzzing::forgetPlayerFiles();
    return 0;
}
