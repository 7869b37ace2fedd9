#pragma once
// The game's island screens.
//
// "home": the current island plays its music and its state becomes play (2);
// in the game (not the screen saver) the page "homeInterface" opens, and
// "playInstructions" too while the player's profile lacks the flag
// "playInstructionsShown". Every texture lets go of its pixels.
//
// "map" (the world map): the profile gets the flag "playInstructionsShown";
// the page "worldMapInstructions" opens once per profile (the flag
// "worldMapInstructionsShown" remembers it). Sounds not playing are released.
//
// "shop": the shop prepares its docks and the island goes to its shop state (1).
// "snapshotDirect": the island goes back to play (2).
// "questLog": the island's music (unless its director plays its own sound) and
// the soundscape of the island's definition.
//
// "itemDiscovered": the message "configure" keeps "exitFocus" ([x y]) and
// "exitZoom" (a number), where the island's view jumps when the screen is
// left; "exit" goes to "home" from play (2) and to "task" from task play (5).
//
// Without a profile the steps that read or write it are skipped; without an
// island its steps are (one log line each).

#include "math/Vector2D.h"
#include "screen/Screen.h"

namespace screen {

class HomeScreen : public Screen {
public:
    HomeScreen() : Screen(Symbol(u"home")) {}
    void onEnter(Symbol previousScreen) override;
};

class MapScreen : public Screen {
public:
    MapScreen() : Screen(Symbol(u"map")) {}
    void onEnter(Symbol previousScreen) override;
};

class ShopScreen : public Screen {
public:
    ShopScreen() : Screen(Symbol(u"shop")) {}
    void onEnter(Symbol previousScreen) override;
};

class SnapshotDirectScreen : public Screen {
public:
    SnapshotDirectScreen() : Screen(Symbol(u"snapshotDirect")) {}
    void onEnter(Symbol previousScreen) override;
};

class QuestLogScreen : public Screen {
public:
    QuestLogScreen() : Screen(Symbol(u"questLog")) {}
    void onEnter(Symbol previousScreen) override;
};

class ItemDiscoveredScreen : public Screen {
public:
    ItemDiscoveredScreen() : Screen(Symbol(u"itemDiscovered")) {}
    // "configure" needs both keys with their types: otherwise nothing changes.
    void onMessage(Symbol message, const bang::Dictionary& arguments) override;
    void onLeave(Symbol nextScreen) override;

    const math::Vector2D& exitFocus() const { return m_exitFocus; }
    float exitZoom() const { return m_exitZoom; }

private:
    math::Vector2D m_exitFocus{0.0f, 0.0f};
    float m_exitZoom = 1.0f;
};

}  // namespace screen
