#pragma once
// video::Star and video::StarMeter: a rating shown as a row of stars, the
// last one possibly part filled. Each star pops in, fills or drains smoothly
// towards its target, plays a "full" animation at 1 and a vanishing one when
// it drains to 0. The meter keeps as many stars as its value needs, spaces
// them within a maximum width and aligns the row around its position.

#include <cstdint>

#include "container/Vector.h"
#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "video/Renderable.h"

namespace video {

class Star : public math::Spatial2D, public Renderable {
public:
    enum State : std::int32_t { APPEARING = 0, SHOWN = 1, FULL = 2, DISAPPEARING = 3, GONE = 4 };
    // The seconds of the pop-in and the vanishing animation.
    static constexpr float APPEAR_TIME = 0.5f;
    // Stars filled or drained per second.
    static constexpr float FILL_RATE = 1.0f;

    Star() = default;

    // A new state starts its clock; the same state keeps it.
    void setState(std::int32_t state);
    void setTarget(float target);
    // Shows the fill at once.
    void setFill(float fill);
    bool isGone() const { return m_state == GONE; }
    void update(float step) override;
    void render(Canvas& canvas) override;

    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    float size() const { return m_size; }
    void setSize(float size) { m_size = size; }
    float fill() const { return m_fill; }
    float targetFill() const { return m_targetFill; }

private:
    std::int32_t m_state = APPEARING;
    float m_stateTime = 0.0f;
    float m_size = 32.0f;
    float m_fill = 0.0f;
    float m_targetFill = 0.0f;
};

class StarMeter : public math::Spatial2D, public Renderable {
public:
    static constexpr float STAR_SIZE = 32.0f;
    // Bounds the stars a value may ask for.
    static constexpr unsigned MAX_STARS = 64;

    StarMeter() = default;
    ~StarMeter() override;
    StarMeter(const StarMeter&) = delete;
    StarMeter& operator=(const StarMeter&) = delete;

    void update(float step) override;
    void render(Canvas& canvas) override;
    // No stars and value 0.
    void clear();

    unsigned starCount() const { return m_stars.size(); }
    Star* star(unsigned index) const { return index < m_stars.size() ? m_stars.get(index) : nullptr; }

    // Set directly by the owners.
    math::Vector2D m_alignment{0.5f, 0.5f};
    float m_maxWidth = 100.0f;
    float m_value = 0.0f;

private:
    container::Vector<Star*> m_stars;
};

}  // namespace video
