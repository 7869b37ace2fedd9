#pragma once
// video::Flash: tints the whole window with a colour that blends from a start
// colour to an end colour over a duration (match-three and bubble-chain levels,
// the stone-stacking levels, the flash widget). Its owner starts it, updates it
// with the frame time and draws it on top of the scene under a 2D projection
// of the window.
//
// The flash never ends by itself: past the duration the colour keeps moving at
// the same rate, so one that fades to alpha 0 goes on with a negative alpha
// and draws nothing, while one that ends at a higher alpha keeps drawing.

#include "math/Color.h"
#include "video/Renderable.h"

namespace video {

class Flash : public Renderable {
public:
    Flash() = default;

    // Begins a new flash at once.
    void start(float duration, const Color& startColor, const Color& endColor);

    // elapsed += step.
    void update(float step) override;
    // Nothing with a duration of 0 or a colour whose alpha is not above 0;
    // otherwise an untextured rectangle from (0, 0) of the window's size in
    // the colour now.
    void render(Canvas& canvas) override;

    // startColor + (endColor - startColor) x elapsed / duration, not clamped
    // (the start colour with a duration of 0).
    Color currentColor() const;

    float elapsed() const { return m_elapsed; }
    float duration() const { return m_duration; }
    const Color& startColor() const { return m_startColor; }
    const Color& endColor() const { return m_endColor; }

private:
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    Color m_startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_endColor{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace video
