#pragma once
// interaction::Director: decides what the animals of an island do when the
// player does not tell them, and handles the player's clicks on the island.
// Each island's interaction manager holds one, made by name (the names are
// registered at start-up). Every frame the director gives each animal of the
// current island work in three passes: an animal the player has just
// commanded waits for the next command, the others get the director's own
// choice by their needs, new items and desires, and whatever is still free
// idles. Quest directors derive from it.

#include <cstdint>
#include <vector>

#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "minigame/WeightedTable.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace animal {
class Animal;
class Horatio;
class Monkey;
}  // namespace animal
namespace framework {
class Event;
}
namespace island {
class Island;
struct PickResult;
}  // namespace island
namespace item {
class AttachLine;
}
namespace text {
class RichText;
}
namespace video {
class Canvas;
}

namespace interaction {

class InteractionArgs;
class InteractionManager;
class InteractionQuery;

class Director {
public:
    // A bag of interaction names the choice draws from, each with weight 1.
    using NameBag = minigame::WeightedTable<Symbol>;

    explicit Director(InteractionManager& manager);
    virtual ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    virtual Symbol name() const = 0;
    // Once per frame, after the island's interactions: the music is muted
    // while the director silences it, then the commanded, choice and idle
    // passes run. Afterwards every animal of the current island has an
    // interaction.
    virtual void update(float dt);
    virtual void draw(video::Canvas& canvas) { (void)canvas; }
    // When the play of a task is (re)started.
    virtual void begin() {}
    // An input event on the island; true when consumed. The monkey's running
    // interaction sees it first; a button press then goes to what lies under
    // the pointer: the object's own click, then the monkey's commands on it,
    // on the water, the ground or the plane at the monkey, as far as they lie
    // in the animal area. A press that gets that far is consumed.
    virtual bool handleInput(const framework::Event& event);
    // A button press at the screen position over what the island found under
    // it (the plane is the monkey's): handleInput's part after the monkey's
    // interaction has let the press go.
    bool handlePress(const island::PickResult& pick, const math::Vector2D& position);
    // What a dig finds: an item name, or the empty symbol for nothing (one
    // time in four).
    virtual Symbol chooseDigTreasure();
    virtual void digTreasureFound() {}
    // What a dive finds, the same way.
    virtual Symbol chooseSnorkelTreasure();
    virtual void snorkelTreasureFound() {}
    // A fish definition's name drawn evenly among the fish of the item
    // database (big ones only when asked, never "fishMoby"); the empty symbol
    // when there is none.
    virtual Symbol chooseFishCatch(bool includeBig);
    virtual void fishCaught() {}
    // Whether a click before a bite reels in an empty line.
    virtual bool mayReelIn() { return true; }
    // The player confirmed the completed task.
    virtual void complete() {}
    virtual bool petsCanBeCarried() { return false; }
    virtual bool silencesSoundscape() { return false; }
    virtual bool keepsSoundscape() { return false; }
    // The screen rectangles the director points the player to: the island
    // raises the occlusion level of items that cover them. None in the base.
    virtual void hintRegions(std::vector<math::Rectangle>& rectangles) { rectangles.clear(); }
    // Whether the island camera pans back to the centre when a dive ends.
    virtual bool recentresAfterSnorkel() { return true; }
    // Whether an attach line may catch an animal flying through the air.
    virtual bool canCatchLaunched(item::AttachLine& line) {
        (void)line;
        return true;
    }
    // A commanded animal that is free waits for the player (AwaitUser, or
    // what the item of its attach line gives it).
    virtual void commandedPass();
    // The director's own choice for every free animal.
    virtual void choosePass();
    // Idle for every animal still free.
    virtual void idlePass();

    // Asks for the query's interaction with the arguments at the request
    // level (2 for the player's commands): the query validates a copy of the
    // arguments, makes the interaction (user-initiated at level 2) and the
    // manager takes it. False, and nothing made, when the query refuses.
    // The caller keeps its arguments.
    virtual bool requestInteraction(InteractionQuery& query, InteractionArgs& args, std::int32_t level);
    // The same with the query registered under the name; false when there is none.
    bool requestInteraction(Symbol queryName, InteractionArgs& args, std::int32_t level);
    // The animal idles, taken from whatever it does.
    void idle(animal::Animal& animal);

    // The current island's animal of the definition name (null when there is
    // none, or it is marked for removal).
    animal::Animal* animalNamed(Symbol name) const;
    // "monkey" and "hannah" when they are monkeys, "crab", "horatio" when it
    // is Horatio; else null.
    animal::Monkey* monkey() const;
    animal::Animal* crab() const;
    animal::Monkey* hannah() const;
    animal::Horatio* horatio() const;
    // Marks the quest's items of the definition name on the current island
    // for removal: when the current task's chest brings that kind, only the
    // copies it brought (the player's own, bought or there before, stay);
    // otherwise every item of the name.
    void removeItemsNamed(Symbol name);
    // The text in "fontBig", centred, at 0.7 of its size and wrapped at 780,
    // centred on the point and kept 10 pixels inside the window, with a faint
    // shadow 3 to the right and 3 down.
    void drawInstruction(video::Canvas& canvas, const String& text, const math::Vector2D& point);
    // The rich text drawInstruction draws, laid out and placed.
    static void layoutInstruction(text::RichText& out, const String& text, const math::Vector2D& point);

    // ---- the director's own choice ------------------------------------------------------------
    // The next interaction of a free animal, tried in order: the monkey's
    // reaction to a newly placed item, the desired item (or showing the
    // desire), celebrating that every need is met, then the interactions its
    // items and surroundings offer, those serving its neediest goal first in
    // about 40 % of the choices and last in the others. True when one started.
    bool chooseNext(animal::Animal& animal);
    // Draws names from the bag until one's query proposes an interaction for
    // the animal, which then starts (true); each name that refuses leaves the
    // bag.
    bool tryBag(animal::Animal& animal, NameBag& bag);
    // The distinct interaction names offered by the items the animal carries
    // and the item of the attach line it stands on.
    void carriedInteractions(animal::Animal& animal, std::vector<Symbol>& names) const;
    // The distinct interaction names offered by every item of the current
    // island and by the animal's own definition.
    void surroundingInteractions(animal::Animal& animal, std::vector<Symbol>& names) const;

    InteractionManager& manager() const { return m_manager; }
    // The island the director works on: the island set's current one (null
    // when there is none).
    island::Island* currentIsland() const;

private:
    bool chooseForNewItem(animal::Animal& animal);
    bool chooseForDesire(animal::Animal& animal);
    bool chooseForNeeds(animal::Animal& animal);
    // The interaction through the query of the name, validated with the animal
    // alone at level 0; null when there is no such query or it refuses.
    bool startForAnimal(Symbol queryName, animal::Animal& animal);

    InteractionManager& m_manager;
    // The choice's lists and bags, kept from one choice to the next so that
    // choosing allocates nothing once they have grown.
    std::vector<Symbol> m_carried;
    std::vector<Symbol> m_surroundings;
    NameBag m_bags[4];
};

// What makes a director of a name for a manager.
using DirectorMaker = Director* (*)(InteractionManager& manager);
// From now on the name makes directors with the maker (start-up; tests).
void registerDirector(Symbol name, DirectorMaker maker);
// The name makes no director any more.
void unregisterDirector(Symbol name);
// No name makes a director any more.
void clearDirectors();
// A new director of the registered name, or null.
Director* makeDirector(Symbol name, InteractionManager& manager);

}  // namespace interaction
