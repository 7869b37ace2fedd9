#pragma once
// stoneStacker::SpecialDock: the trough at the foot of the screen in which up
// to five marbles (Special.h) roll and settle. A new marble flies to the entry
// point above the trough's right end, raised above the marbles already there;
// docked marbles fall, meet five walls (the floor, two slopes and the two
// ends) and one another, and roll. The mouse over a docked marble lights it;
// a click uses the first docked marble under the pointer.

#include <memory>
#include <vector>

#include "framework/EventHandler.h"
#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "video/Renderable.h"

namespace stoneStacker {

class Special;

class SpecialDock : public math::Spatial2D, public video::Renderable, public framework::EventHandler {
public:
    static constexpr unsigned CAPACITY = 5;

    SpecialDock();
    ~SpecialDock() override;

    // The marble starts entering toward the entry point; the dock owns it.
    void add(std::unique_ptr<Special> special);
    unsigned count() const { return static_cast<unsigned>(m_specials.size()); }
    bool isEmpty() const { return m_specials.empty(); }
    bool hasRoom() const { return count() < CAPACITY; }
    Special& special(unsigned index) const { return *m_specials[index]; }
    // Where the next marble flies: (145, 200) from the dock, above every marble there.
    math::Vector2D entryPoint() const;

    void update(float step) override;
    void render(video::Canvas& canvas) override;
    bool handleEvent(const framework::Event& event) override;

    struct Wall {
        math::Vector2D point;
        math::Vector2D normal;
    };
    const std::vector<Wall>& walls() const { return m_walls; }

private:
    std::vector<std::unique_ptr<Special>> m_specials;
    std::vector<Wall> m_walls;
};

}  // namespace stoneStacker
