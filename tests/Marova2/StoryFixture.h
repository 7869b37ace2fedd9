#pragma once
// marova2_testing::StoryFixture: the game in process (GameFixture) with a
// player whose saved profile stands at a task of the story, so that a test of
// one task starts there without playing the tasks before it.
//
//   startAtTask(u"digCannon");     // saved at the task, loaded again
//   reachTaskHome();               // its film, the quest log's "Close": home
//   ...                            // the quest played
//   closeTheDoneTask(u"introIslandLife");   // done: the next task's film
//
// - `startAtTask(name)`: a new player, the task started as the tester page
//   does it, the profile saved and loaded again as the program loads a
//   player; the task's intro film then plays.
// - `reachTaskHome()`: plays through the film (its lines' "OK" clicked as
//   they show, its end page closed by its "Close") and the quest log's
//   "Close" until the home screen shows.

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "Marova2/GameFixture.h"
#include "animal/AnimalDatabase.h"
#include "file/XFile.h"
#include "gui/Page.h"
#include "gui/game/QuestLogPhoto.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "interaction/QuestDirector.h"
#include "island/Island.h"
#include "item/Item.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "surface/Surface.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace marova2_testing {

class StoryFixture : public GameFixture {
protected:
    static constexpr const char16_t* PLAYER = u"Tester";

    static metagame::Task* currentTask() { return metagame::Progression::instance()->currentTask(); }
    // The current island's items of the name, and its director while a quest runs.
    static std::vector<item::Item*> itemsOf(const char16_t* name) {
        std::vector<item::Item*> items;
        island().itemsNamed(Symbol(name), items);
        return items;
    }
    static interaction::QuestDirector* questDirector() {
        return dynamic_cast<interaction::QuestDirector*>(island().interactionManager().director());
    }
    static std::string currentTaskName() {
        metagame::Task* task = currentTask();
        return task ? task->name().toString().toUtf8() : std::string();
    }

    // A player saved at the start of the task, loaded again. Whether the
    // loaded player's current task is that one.
    bool startAtTask(const std::u16string& task) {
        newPlayer(PLAYER);
        if (!reachHomeIsland()) return false;
        runScript(u"'" + task + u"' resetAndStartTask");
        frames(1);
        if (!user::UserManager::instance().save()) return false;
        runScript(u"\"" + std::u16string(PLAYER) + u"\" loadProfile");
        frames(1);
        return currentTaskName() == String(task.c_str()).toUtf8();
    }

    // Through the task's film and the quest log to the home screen.
    bool reachTaskHome(float limit = 60.0f) {
        for (float waited = 0.0f; waited < limit; waited += FRAME_SECONDS) {
            if (currentScreen() == "home" && !anyFilmEndOpen()) {
                if (isPageOpen(u"playInstructions")) clickWidget(u"playInstructions", u"ok");
                return true;
            }
            if (GUI::Widget* close = closeOfOpenFilmEnd()) {
                click(pointOf(*close));
                continue;
            }
            if (GUI::Widget* ok = okOfFilm()) {
                click(pointOf(*ok));
                frames(2);
                continue;
            }
            GUI::Widget* close = widget(u"questLog", u"close");
            if (currentScreen() == "questLog" && close && close->isVisible()) {
                play(0.5f);   // the book opens
                clickWidget(u"questLog", u"close");
                continue;
            }
            frames(1);
        }
        return false;
    }

    // A task done: its complete screen, then the quest log showing it done,
    // whose "Close" begins the next task; whether that task's film page
    // opened (without a name: the film of the task that follows). A task
    // whose photo is taken elsewhere (the shipwreck's microgame) opens the
    // quest log without the complete screen: `completeScreen` false.
    bool closeTheDoneTask(const char16_t* nextFilm = nullptr, bool completeScreen = true) {
        if (completeScreen && !secondsUntil([] { return currentScreen() == "taskComplete"; }, 30.0f)) return false;
        GUI::Widget* close = widget(u"questLog", u"close");
        if (!close || !secondsUntil([&] { return currentScreen() == "questLog" && close->isVisible(); }, 30.0f))
            return false;
        play(0.5f);   // the book opens
        clickWidget(u"questLog", u"close");
        return secondsUntil(
                   [&] {
                       if (nextFilm) return isPageOpen(nextFilm);
                       const metagame::Task* next = currentTask();
                       const Symbol film = next ? next->introCutSceneName() : Symbol::empty();
                       return film != Symbol::empty() && isPageOpen(film.text());
                   },
                   20.0f)
            .has_value();
    }

    // ---- the story's order ----
    // The name of the task that follows the named one in the story (empty
    // for the last or an unknown one).
    static std::string taskAfter(const char16_t* task) {
        const std::vector<Symbol> names = metagame::Progression::instance()->taskNames();
        for (std::size_t i = 0; i + 1 < names.size(); ++i)
            if (names[i] == Symbol(task)) return names[i + 1].toString().toUtf8();
        return std::string();
    }
    // ---- end of the story's order ----

    // ---- what a quest draws ----
    // Whether the running quest's director draws anything (its instruction,
    // its overlays) on the recording canvas.
    bool questDrawsAnything() {
        interaction::QuestDirector* director = questDirector();
        if (!director) return false;
        canvas->batches.clear();
        director->draw(*canvas);
        canvas->flushBatch();
        return !canvas->batches.empty();
    }
    // ---- end of what a quest draws ----

    // ---- playing a quest ----
    // Whether what the player spent fills the current task's chest.
    static bool chestFull() {
        const metagame::Task* task = currentTask();
        return task && task->progress() >= task->sandDollarsRequired();
    }
    // In the shop: the two items bought from the fun dock and put down at
    // the window points, which fill a chest of 40 sand dollars; what the
    // shop has no more of, other things from the dock make up, put down
    // beside them. Whether the chest is full.
    bool buyUntilTheChestIsFull(const char16_t* first, const math::Vector2D& firstAt, const char16_t* second,
                                const math::Vector2D& secondAt) {
        buyNamedFromDock(FUN, first, firstAt);
        if (!chestFull()) buyNamedFromDock(FUN, second, secondAt);
        // The dock offers only what the island has room for (its stock):
        // what is on offer, from the first thing on, each put down where
        // nothing was put down before (the next thing where two spots
        // would not take it).
        static const math::Vector2D ASIDE[] = {{-60.0f, 0.0f},   {60.0f, 0.0f},   {-120.0f, 0.0f},  {120.0f, 0.0f},
                                               {0.0f, 40.0f},    {-60.0f, 40.0f}, {60.0f, 40.0f},   {-120.0f, 40.0f},
                                               {120.0f, 40.0f},  {0.0f, -30.0f},  {-60.0f, -30.0f}, {60.0f, -30.0f},
                                               {-180.0f, 0.0f},  {180.0f, 0.0f},  {-180.0f, 40.0f}, {180.0f, 40.0f}};
        for (unsigned entry = 0, misses = 0; !chestFull() && m_putDownsAside < 2 * std::size(ASIDE); ++m_putDownsAside) {
            const unsigned spot = m_putDownsAside % std::size(ASIDE);
            const math::Vector2D& base = m_putDownsAside / std::size(ASIDE) ? secondAt : firstAt;
            if (buyFromDock(FUN, entry, base + ASIDE[spot])) continue;
            if (++misses % 2 == 0) ++entry;
        }
        return chestFull();
    }
    // The chest filled so, and back on the island, where it brings the
    // task's things. Whether the task is then being played. A chest already
    // full (the player read again in the middle of the quest) needs nothing
    // more: it brings the things again.
    bool fillTheChestWith(const char16_t* first, const math::Vector2D& firstAt, const char16_t* second,
                          const math::Vector2D& secondAt) {
        if (currentTask() && currentTask()->state() == metagame::Task::AWAITING_INTERACTION)
            return secondsUntil([] { return currentScreen() == "task"; }, 20.0f).has_value();
        if (!buyUntilTheChestIsFull(first, firstAt, second, secondAt)) return false;
        leaveTheShop();
        return secondsUntil([] { return currentScreen() == "task"; }, 20.0f).has_value();
    }
    // The current island's first item of the name that the task's chest brought.
    static item::Item* deliveredOf(const char16_t* name) {
        for (item::Item* item : itemsOf(name))
            if (item->isTaskDelivery()) return item;
        return nullptr;
    }
    // The animal free for the player's next click (doing nothing, or what a click may cut short).
    bool animalFree(animal::Animal& animal, float limit = 20.0f) {
        return secondsUntil([&] {
                   interaction::Interaction* doing = animal.currentInteraction();
                   return !doing || doing->interruptibleAtLevel2();
               }, limit)
            .has_value();
    }
    // Hannah and Horatio join the admiring of a quest done: both celebrate
    // (or do the interaction of the name).
    static ::testing::AssertionResult hannahAndHoratioCelebrate(const char16_t* interaction = u"celebrate") {
        for (const char16_t* name : {u"hannah", u"horatio"}) {
            animal::Animal* animal = animalNamed(name);
            if (!animal) return ::testing::AssertionFailure() << "no " << String(name).toUtf8();
            if (!animal->isInInteraction(Symbol(interaction)))
                return ::testing::AssertionFailure() << String(name).toUtf8() << " does " << interactionOf(*animal);
        }
        return ::testing::AssertionSuccess();
    }

private:
    // The spots beside the chest's purchases used so far.
    unsigned m_putDownsAside = 0;

protected:
    // ---- end of playing a quest ----

    // ---- the photo of a done task ----
    // The recording canvas has no pixels: from here on it answers the capture
    // of a task's photo with a plain picture of PHOTO_COLOR, so the photo goes
    // the whole way from the capture to its file.
    static constexpr video_testing::Rgb PHOTO_COLOR{40, 160, 90};
    void takePlainPhotos() {
        canvas->plainScreenshots = true;
        canvas->screenshotColor = PHOTO_COLOR;
    }
    // Whether the player's photo file of the task at the index was written:
    // a picture of the quest log's size whose middle is the canvas's colour
    // (unless the quest draws its own effects over the photo: `plain` false).
    static ::testing::AssertionResult plainPhotoWritten(std::uint32_t taskIndex, bool plain = true) {
        const user::Profile* profile = user::UserManager::currentProfile();
        if (!profile) return ::testing::AssertionFailure() << "no player";
        const String path = GUI::questLogPhotoPath(profile->fileIndex(), taskIndex);
        surface::Surface picture;
        if (!file::exists(path) || !picture.loadFromFile(path))
            return ::testing::AssertionFailure() << "no photo file " << path.toUtf8();
        if (picture.width() != GUI::QUEST_LOG_PHOTO_SIZE || picture.height() != GUI::QUEST_LOG_PHOTO_SIZE)
            return ::testing::AssertionFailure() << "a photo of " << picture.width() << " by " << picture.height();
        std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
        picture.pixelRGBA(GUI::QUEST_LOG_PHOTO_SIZE / 2, GUI::QUEST_LOG_PHOTO_SIZE / 2, red, green, blue, alpha);
        if (plain && (red != PHOTO_COLOR.r || green != PHOTO_COLOR.g || blue != PHOTO_COLOR.b))
            return ::testing::AssertionFailure() << "the photo's middle is " << int(red) << " " << int(green) << " "
                                                 << int(blue);
        return ::testing::AssertionSuccess();
    }
    // ---- end of the photo of a done task ----

private:
    static constexpr const char16_t* FILMS[] = {u"introForgetMeNot",     u"introDigCannon",     u"introSnorkelLocket",
                                                u"introSearchShipwreck", u"introHatchTurtles",  u"introBuildRaft",
                                                u"introCaveFireflies",   u"introCaveCrystals",  u"introStartWaterfall"};
    static constexpr const char16_t* FILM_ENDS[] = {u"forgetMeNotFilmEnd"};
    // The "OK" of an open film once its line is out.
    static GUI::Widget* okOfFilm() {
        for (const char16_t* page : FILMS)
            if (isPageOpen(page))
                if (GUI::Widget* ok = widget(page, u"ok"); ok && ok->isVisible()) return ok;
        return nullptr;
    }
    static bool anyFilmEndOpen() { return closeOfOpenFilmEnd() != nullptr; }
    static GUI::Widget* closeOfOpenFilmEnd() {
        for (const char16_t* page : FILM_ENDS)
            if (isPageOpen(page)) return widget(page, u"close");
        return nullptr;
    }
};

}  // namespace marova2_testing
