// figures-profile: makes the saved player that tools/measure-figures measures
// the islands with, in process on the project's data folder (the game as the
// tests play it, marova2_testing::StoryFixture).
//
//   MAROVA2_FIGURES_PROFILE=<folder> build/release-figures/bin/figures-profile
//
// The player "Tester" stands where the whole story leaves a player: every task
// done, the last one ('enjoyOutsetIsland', endless) current, every island of
// the chain open. On each island one of everything its shop's three docks
// offer is bought (with sand dollars given for it) and put down on the
// island's view, beside its animals; the run prints how many. The
// player is then saved once with each island current: <folder>/<island>/user
// holds the documents folder's "user" files (the player list and the player)
// of the program's start on that island. The program's log must stay clean:
// a warning, a placeholder or a name not found fails the run.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Marova2/StoryFixture.h"
#include "gui/game/ItemDock.h"
#include "shop/ShopInventory.h"

namespace {

namespace fs = std::filesystem;

// The islands of the chain, the home island first (and last: the program
// starts a returning player on the island saved current).
constexpr const char16_t* ISLANDS[] = {u"outsetIsland", u"shipwreckShoal", u"coralCastle", u"glowwormCave",
                                       u"dangerIsland"};
constexpr const char16_t* SHOP_DOCKS[] = {u"dockFood", u"dockFun", u"dockComfort"};
// Tries at further window points before a dock's item is given up.
constexpr unsigned TRIES = 4;

class FiguresProfile : public marova2_testing::StoryFixture {
protected:
    // The window points the purchases are put down at, in turn: a grid over
    // the middle of the island's view, its nearer rows first.
    math::Vector2D nextSpot() {
        static const std::vector<math::Vector2D> spots = [] {
            std::vector<math::Vector2D> grid;
            for (float y = 150.0f; y <= 390.0f; y += 60.0f)
                for (float x = 130.0f; x <= 670.0f; x += 60.0f) grid.emplace_back(x, y);
            return grid;
        }();
        return spots[m_spot++ % spots.size()];
    }

    // One of each item the island's docks offer, put down on the island.
    // How many were bought.
    unsigned furnish() {
        unsigned bought = 0;
        for (unsigned tab = 0; tab < std::size(SHOP_DOCKS); ++tab) {
            // The first purchase opens the dock, whose list then names the rest.
            bool first = false;
            for (unsigned t = 0; t < TRIES && !first; ++t) first = buyFromDock(tab, 0, nextSpot());
            bought += first;
            auto* dock = dynamic_cast<GUI::ItemDock*>(widget(u"shopItemDock", SHOP_DOCKS[tab]));
            if (!dock || !dock->dockList()) continue;
            std::vector<Symbol> names;
            for (unsigned entry = first ? 1 : 0; entry < dock->count() && entry < dock->dockList()->entryCount(); ++entry)
                names.push_back(dock->dockList()->entry(entry).item);
            for (Symbol name : names) {
                bool done = false;
                for (unsigned t = 0; t < TRIES && !done; ++t) done = buyNamedFromDock(tab, name.text(), nextSpot());
                bought += done;
            }
        }
        if (currentScreen() == "shop") leaveTheShop();
        play(2.0f);
        return bought;
    }

    // The documents folder's player files copied to the folder.
    void keepSavedPlayer(const fs::path& to) {
        ASSERT_TRUE(user::UserManager::instance().save());
        std::error_code failed;
        fs::remove_all(to, failed);
        fs::create_directories(to, failed);
        fs::copy(documents.user(), to / "user", fs::copy_options::recursive, failed);
        ASSERT_FALSE(failed) << failed.message();
    }

private:
    unsigned m_spot = 0;
};

TEST_F(FiguresProfile, Make) {
    const char* folder = std::getenv("MAROVA2_FIGURES_PROFILE");
    ASSERT_TRUE(folder && *folder) << "MAROVA2_FIGURES_PROFILE names no folder";
    ASSERT_TRUE(startAtTask(u"enjoyOutsetIsland"));
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    for (const char16_t* island : ISLANDS) {
        if (island::Islands::instance().currentIsland()->definition()->name() != Symbol(island)) {
            ASSERT_TRUE(travelToIsland(island)) << String(island).toUtf8();
        }
        if (marova2_testing::isPageOpen(u"playInstructions")) clickWidget(u"playInstructions", u"ok");
        player()->setSandDollars(100000);
        const unsigned bought = furnish();
        std::printf("%s: %u items bought and put down\n", String(island).toUtf8().c_str(), bought);
        EXPECT_GT(bought, 0u) << String(island).toUtf8();
    }
    for (const char16_t* island : ISLANDS) {
        ASSERT_TRUE(travelToIsland(island)) << String(island).toUtf8();
        play(1.0f);
        ASSERT_NO_FATAL_FAILURE(keepSavedPlayer(fs::path(folder) / String(island).toUtf8()));
    }
}

}  // namespace
