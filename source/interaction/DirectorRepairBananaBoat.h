#pragma once
// interaction::DirectorRepairBananaBoat ("repairBananaBoat"): the monkey
// paints the wrecked banana boat with its tail, dipped in the paint it holds
// and swept over the hull under the mouse, while horatio works on the hull,
// the crab hammers and hannah saws. Once the wreck's three paint areas are
// full the screen fades to black, the wreck gives way to the repaired boat,
// the crew takes its places around it and the screen fades in on the monkey
// admiring the boat while the others celebrate.
//
// States: 0 painting; 1 fading out (1 s); 2 black: the boat is swapped and
// the scene set up (1 s); 3 fading in, the crew celebrating (3 s); 4 the crew
// celebrating; 5 everybody idle (after complete).

#include <cstdint>

#include "interaction/QuestDirector.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace framework {
class Event;
}
namespace item {
class ItemBananaBoatWrecked;
}
namespace video {
class Canvas;
}

namespace interaction {

class InteractionManager;

class DirectorRepairBananaBoat : public QuestDirector {
public:
    enum State : std::int32_t {
        PAINTING = 0,
        FADING_OUT = 1,
        BLACK = 2,
        FADING_IN = 3,
        CELEBRATING = 4,
        IDLE = 5,
    };

    // Where a wreck this director makes stands (its height is the surface's there).
    static math::Vector3D wreckPosition() { return math::Vector3D(120.0f, 0.0f, -180.0f); }
    // Where the monkey stands to paint the wreck's area of the index: 0
    // (192, 15.93, 20), 1 (156.6, 17, 37), 2 (120, 23.45, -10.2); the origin
    // for any other index.
    static math::Vector3D paintSpot(std::int32_t index);
    // The repaired boat's place, and where the crew waits by it.
    static math::Vector3D repairedBoatPosition() { return math::Vector3D(205.0f, 0.0f, -685.0f); }

    // The hammer and the saw lose their special mark, the wreck (made when
    // missing) gets it; the animals are left to what they do.
    explicit DirectorRepairBananaBoat(InteractionManager& manager);
    static Director* make(InteractionManager& manager);

    Symbol name() const override;
    void update(float dt) override;
    void draw(video::Canvas& canvas) override;
    // The quest's items go; a fresh wreck with no paint stands at wreckPosition.
    void begin() override;
    // While the monkey paints, every event steers the tail's tip and is consumed.
    bool handleInput(const framework::Event& event) override;
    void complete() override { setState(IDLE); }
    // Painting: the crew works; fading in and after: the free ones celebrate.
    void choosePass() override;

    // The island's wreck; made (at wreckPosition on the surface) when there is
    // none; null when it cannot be made or is no wreck.
    item::ItemBananaBoatWrecked* wreck();

    bool splashShown() const { return m_splashShown; }
    float sprayCooldown() const { return m_sprayCooldown; }
    std::int32_t paintArea() const { return m_paintArea; }

    // The seconds between two paint sprays.
    static constexpr float SPRAY_INTERVAL = 0.1f;

protected:
    void enterState(std::int32_t newState) override;
    void checkState() override;
    bool instruction(String& text, math::Vector2D& point) override;

private:
    void paintStep();
    void dipCheck(const math::Vector3D& tip, const math::Vector2D& tipOnScreen);
    void spray(const math::Vector3D& tip, const math::Vector2D& tipOnScreen);
    // The crab's or hannah's step: fetch the tool, then work with it.
    void crewWithTool(animal::Animal* worker, Symbol tool, Symbol work);
    void swapBoat();

    bool m_splashShown = false;
    float m_sprayCooldown = 0.0f;
    math::Vector2D m_lastMousePosition;
    std::int32_t m_paintArea = 0;
    // The frame's step, for the painting's checks.
    float m_frameStep = 0.0f;
};

}  // namespace interaction
