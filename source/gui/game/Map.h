#pragma once
// GUI::Map: a minigame's level map, a wide picture (the skeleton
// "background", whose bounds give the map's size) that scrolls sideways, with
// one or more paths of level buttons lying along splines. Hovering a button
// (within 20 units of it) and clicking chooses that level of its path (no
// further than the path's open levels); a click on the chosen level starts it
// through the page's script method "onGo". An arrow marks the chosen level;
// scroll arrows fade in where the map goes on, and the cursor at the window's
// edges scrolls it.
//
// Dictionary form: the widget's keys, then "game" (symbol: the minigame),
// "paths" (array of path dictionaries, below), "background" (symbol),
// "scrollSpeed" (number, 300 at first) and "action" with "method":
// "snapScroll", "snapArrow", "slideArrow" or "nextLevelEffects" (when the
// chosen level is the newest open one of a path of several levels: the script
// procedure "newLevelReached" runs with the level's x and y on its stack,
// and the newest level's button appears after a second).
//
// GUI::MapPath: one path of buttons. Keys: "path" (the game data's path
// name), "spline" (a spline's data form), "firstButtonDistance" (number) and
// "sections" (array of [start end stageCount]: stretches of the spline over
// which that many stages spread; without sections the levels spread evenly
// from the first button's distance to the spline's end). A path whose name the
// game data lack, or whose spline is of no known kind, has no buttons and
// offers none to the mouse.

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/Widget.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "video/Renderable.h"

namespace math {
class Spline2D;
}
namespace minigame {
class GamePath;
}

namespace GUI {

class Map;

class MapPath : public video::Renderable {
public:
    explicit MapPath(Map& map);
    ~MapPath() override;

    void read(const bang::Dictionary& dictionary);
    void update(float step) override;
    void render(video::Canvas& canvas) override;

    Symbol pathName() const { return m_path; }
    // The game data's path of the name; null when the game or path is unknown.
    const minigame::GamePath* gamePath() const;
    // The levels that have buttons: those of the game data's path, none
    // without a spline.
    unsigned buttonCount() const;
    float levelDistance(unsigned level) const;
    math::Vector2D levelPosition(unsigned level) const;
    // The spline's point at the distance; the origin without a spline.
    math::Vector2D pointAtDistance(float distance) const;

    std::int32_t hoverLevel() const { return m_hoverLevel; }
    void setHoverLevel(std::int32_t level) { m_hoverLevel = level; }
    void startReveal() {
        m_revealing = true;
        m_revealTime = 0.0f;
    }

    struct Section {
        float start = 0.0f;
        float end = 0.0f;
        unsigned stageCount = 0;
        std::int32_t levelCount = 0;
        std::int32_t firstLevel = 0;
        std::int32_t lastLevel = 0;
    };
    const std::vector<Section>& sections() const { return m_sections; }

private:
    void distributeStages();

    Map& m_map;
    Symbol m_path;
    std::unique_ptr<math::Spline2D> m_spline;
    float m_firstButtonDistance = 0.0f;
    std::int32_t m_hoverLevel = -1;
    bool m_revealing = false;
    float m_revealTime = 0.0f;
    std::vector<Section> m_sections;
};

class Map : public Widget {
public:
    Map();
    ~Map() override;

    void update(float seconds) override;
    void registerWithPage() override;
    Symbol typeName() const override;
    math::Rectangle localBounds() const override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;
    bool handleEvent(const framework::Event& event) override;

    Symbol game() const { return m_game; }
    unsigned pathCount() const { return static_cast<unsigned>(m_paths.size()); }
    MapPath* path(unsigned index) const { return index < m_paths.size() ? m_paths[index].get() : nullptr; }
    // The path the profile has chosen, else the first; null without paths.
    MapPath* chosenPath() const;
    // The profile's chosen level (0 without a profile).
    unsigned chosenLevel() const;
    // The map picture's width and height.
    math::Vector2D mapSize() const;

    float scroll() const { return m_scroll; }
    void setScroll(float x);
    float arrowDistance() const { return m_arrowDistance; }
    float leftArrowAlpha() const { return m_leftArrowAlpha; }
    float rightArrowAlpha() const { return m_rightArrowAlpha; }

    // Chooses the level of the path (a click on a button).
    void go(Symbol path, std::int32_t level);

private:
    float snapScrollPosition() const;
    void updateScrollArrows(float step, bool snap);
    void nextLevelEffects();
    void placeArrow(float distance);

    Symbol m_game;
    std::vector<std::unique_ptr<MapPath>> m_paths;
    Symbol m_background;
    float m_arrowDistance = 0.0f;
    float m_arrowFrom = 0.0f;
    float m_arrowTo = 0.0f;
    float m_arrowTime = 0.0f;
    float m_scroll = 0.0f;
    float m_scrollSpeed = 300.0f;
    float m_leftArrowAlpha = 0.0f;
    float m_rightArrowAlpha = 0.0f;
};

}  // namespace GUI
