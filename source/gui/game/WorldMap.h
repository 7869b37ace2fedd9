#pragma once
// GUI::WorldMap: the map of the whole island chain, the widget "worldMap" of
// the page "map". It draws the animated map, a coloured region for every
// island the current profile may visit and every minigame it has revealed,
// and the visitable islands' name plates; its children are one button per
// minigame (gui/game/GameButton.h), one per island
// (gui/game/HomeIslandButton.h) and the porthole (gui/game/Porthole.h), which
// previews the minigame whose button is hovered or pressed.
//
// Modes: normal (0); revealing a minigame the player has newly earned the key
// of (1): its reveal overlay plays for 2.3 seconds, with the script procedure
// "newGameRevealed" started beside it, then the game counts as revealed, its
// button shows and the next such minigame follows; zooming towards a
// destination (2): the picture grows to twice its size about the
// destination's point, and once the zoom is over (its clock runs double, so
// after one second) an island is travelled to, while for a minigame the
// procedure "openGameMap" runs with the name on its stack, again on every
// update while the mode lasts. Only beginNormalMode ends a mode. Outside the
// normal mode no event reaches the map or its buttons; the mouse presses and
// releases made during a reveal are kept (the last few) and reach them when
// the reveals are over, so a click on a game's disc while a reveal plays
// still opens it. Leaving the page forgets them.
//
// The page's button "homeButton" hides while a reveal or a zoom runs; a zoom
// closes the page "worldMapInstructions". Missing ones are reported (once
// each per map for the porthole) and their step is left out.
//
// Dictionary form: the widget's keys, then the eight minigame names, the five
// island names and "porthole", each the widget id of a widget made earlier
// (a game button, an island button, a porthole), taken from the widget table
// to play that part, in place of the child that played it before; and
// "action" ( method: 'beginNormalMode' ). Absent keys leave the parts as they
// were.

#include <cstdint>
#include <vector>

#include "framework/InputEvent.h"

#include "gui/Widget.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace GUI {

class Button;
class GameButton;
class HomeIslandButton;
class Porthole;

class WorldMap : public Widget {
public:
    enum Mode : std::int32_t {
        MODE_NORMAL = 0,
        MODE_REVEALING = 1,
        MODE_ZOOMING = 2,
    };

    static constexpr unsigned MINIGAME_COUNT = 8;
    static constexpr unsigned ISLAND_COUNT = 5;
    // Seconds a reveal plays.
    static constexpr float REVEAL_TIME = 2.3f;

    // The map's growth about a point of its own coordinates.
    struct Zoom {
        float time = 0.0f;
        float duration = 0.0f;
        math::Vector2D centre;
        float fromScale = 1.0f;
        float toScale = 1.0f;

        // No growth, about the centre of the window.
        void reset();
        // From the scale it was heading for to `scale` (at least 1) about the point.
        void towards(const math::Vector2D& point, float scale, float seconds);
        // Eased from fromScale to toScale over the duration.
        float scale() const;
        bool isDone() const { return time >= duration; }
    };

    // The minigames in their order ("cascade", "cocoBowl", "stoneStacker",
    // "iceCreamParlour", "pirates", "fishSwap", "waterWords", "pufferPopper")
    // and the islands ("outsetIsland", "shipwreckShoal", "coralCastle",
    // "glowwormCave", "dangerIsland").
    static Symbol minigame(unsigned index);
    static Symbol island(unsigned index);

    WorldMap();
    // The parts go with the children.
    ~WorldMap() override;

    void update(float seconds) override;
    // When renderable: the widget's transform, the zoom, the map, the
    // children, then both taken off again.
    void render(video::Canvas& canvas) override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;
    // It is drawn zoomed beyond its bounds: never skipped as off screen.
    bool isCullable() const override;
    // A part that leaves the map plays no part any more.
    void childRemoved(Widget* child) override;
    // Not consumed, and offered to nothing, outside the normal mode (a
    // reveal's presses and releases kept for its end).
    bool handleEvent(const framework::Event& event) override;
    // The presses and releases kept from a reveal are forgotten too.
    void resetInput() override;

    // The three first minigames count as revealed; the first minigame whose
    // key the profile holds and that is not revealed yet starts its reveal;
    // without one, the home button shows and the map is back in the normal
    // mode, unzoomed.
    void beginNormalMode();
    // The zoom towards a minigame or an island.
    void zoomTo(Symbol destination);

    std::int32_t mode() const { return m_mode; }
    float modeTime() const { return m_modeTime; }
    const Zoom& zoom() const { return m_zoom; }
    Symbol revealedGame() const { return m_revealedGame; }
    Symbol destination() const { return m_destination; }
    GameButton* gameButton(unsigned index) const { return index < MINIGAME_COUNT ? m_gameButtons[index] : nullptr; }
    HomeIslandButton* islandButton(unsigned index) const {
        return index < ISLAND_COUNT ? m_islandButtons[index] : nullptr;
    }
    Porthole* porthole() const { return m_porthole; }

private:
    // The parts a map may lack, each reported once.
    enum MissingPart : unsigned { MISSING_PORTHOLE = 1 };

    // A reveal or a zoom begins: its time from 0, the home button hidden.
    void enterBusyMode(Mode mode);
    void revealGame(Symbol game);
    // The part's widget taken out of the table into the role, the old one deleted.
    template <class Part>
    void readPart(const bang::Dictionary& dictionary, Symbol key, Part*& role);
    // The page's button "homeButton"; null, reported, when there is none.
    Button* homeButton() const;
    void showHomeButton(bool shown) const;
    // The porthole; null, reported once, when the map has none.
    Porthole* portholeOrReport();
    GameButton* buttonOf(Symbol game) const;
    // When the zoom is over: the island travelled to, or the minigame's map opened.
    void arrive();
    void updatePreview();
    // The presses and releases kept during the reveals, offered in their order.
    void offerHeldClicks();

    // The most mouse presses and releases a reveal keeps: a few clicks.
    static constexpr unsigned HELD_CLICK_LIMIT = 8;

    std::int32_t m_mode = MODE_NORMAL;
    float m_modeTime = 0.0f;
    GameButton* m_gameButtons[MINIGAME_COUNT] = {};
    HomeIslandButton* m_islandButtons[ISLAND_COUNT] = {};
    Porthole* m_porthole = nullptr;
    Zoom m_zoom;
    Symbol m_revealedGame = Symbol::empty();
    Symbol m_destination = Symbol::empty();
    unsigned m_reportedMissing = 0;
    std::vector<framework::Event> m_heldClicks;
};

}  // namespace GUI
