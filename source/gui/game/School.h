#pragma once
// GUI::School: a small school of fish swimming about on a page. Each fish is
// an atom of a flat Verlet structure (physics::Structure2D) in the world of
// the current game engine's 2D view; one spacing constraint keeps every pair
// of fish at least the sum of their radii apart, and every 1.5 to 7.5 seconds
// the whole school gets a push towards a random point of (-10..10, -7.5..7.5).
// Each fish is drawn as the widget's picture, turned the way it moves, over a
// soft shadow 8 pixels down and to the left. The school draws its numbers
// from a generator of its own: a school on a page (read when the game loads,
// pushed while the page is open) leaves the game's shared sequence as it
// was, so that the levels and the island draw the same numbers whether or
// not a school swam before them.
//
// Dictionary form: the widget's keys, then
//   "billboard"   the fish picture (a school without one draws nothing);
//   "numFish"     the number of fish (0: no fish and no constraint);
//   "fishDrag"    0.97 when absent; "fishRadius" 0.5 when absent;
//   "boostSpeed"  world units per step of a push (0.4 at first).
// Every read scatters the fish anew within 3 units of the origin, at rest.
// The shadow pass draws at the picture's scale as read on the first frame
// only; from then on both passes draw at scale 1.

#include <memory>

#include "gui/Widget.h"
#include "math/Random.h"
#include "physics/Structure2D.h"

class Billboard2D;

namespace GUI {

class School : public Widget {
public:
    // Bounds what data may ask for.
    static constexpr unsigned MAX_FISH = 256;
    // Where every school's own numbers start.
    static constexpr std::uint32_t SEED = 2718;

    School();
    ~School() override;

    void update(float step) override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;

    const physics::Structure2D& structure() const { return m_structure; }
    physics::Structure2D& structure() { return m_structure; }
    const Billboard2D* billboard() const { return m_billboard.get(); }
    float boostTimer() const { return m_boostTimer; }
    float boostSpeed() const { return m_boostSpeed; }

private:
    // Gives every fish the velocity k towards the target.
    void pushTowards(const math::Vector2D& target);
    // The fish's point on the screen, through the engine's 2D view.
    static math::Vector2D screenPointOf(const math::Vector2D& world);

    std::unique_ptr<Billboard2D> m_billboard;
    physics::Structure2D m_structure;
    float m_boostTimer = 0.0f;
    float m_boostSpeed = 0.4f;
    math::Random m_random{SEED};
};

}  // namespace GUI
