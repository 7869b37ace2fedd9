#pragma once
// video::PufferInflatable: a puffer fish blown up to a degree (the bubble-chain
// minigame's challenge puffers build one each time they draw). The inflation
// picks the time in an inflation skeleton animation, posed at its duration x
// inflation, and the drawing is scaled so that the fish stays `size` across
// however far it is blown up: the natural diameter grows from 55 to 115 in the
// side view and from 100 to 200 seen from above. The two fins are skeletons of
// their own, posed at the fin time and drawn in place of the body's nodes
// "finLeft" and "finRight".
//
// Body skeletons: "pufferInflate", "pufferInflateWet", "pufferInflateTopDown",
// "pufferInflateTopDownWet"; fins: "pufferFinLeft", "pufferFinRight". They
// come from the skeleton services (scene/ComponentServices.h).

#include "math/Color.h"
#include "math/Spatial2D.h"
#include "misc/Symbol.h"
#include "video/Renderable.h"

namespace video {

class PufferInflatable : public Renderable, public math::Spatial2D {
public:
    // Draws one fin skeleton posed at its time.
    class FinProxy : public Renderable {
    public:
        FinProxy(bool left, float time) : m_left(left), m_time(time) {}
        void render(Canvas& canvas) override;

        bool isLeft() const { return m_left != 0; }
        float time() const { return m_time; }

    private:
        int m_left;
        float m_time;
    };

    PufferInflatable() = default;

    // Nothing: the owner sets the state before each drawing.
    void update(float step) override {}
    void render(Canvas& canvas) override;

    // Clamped to 0..1.
    void setInflation(float inflation);
    float inflation() const { return m_inflation; }
    // The drawn diameter.
    void setSize(float size) { m_size = size; }
    float size() const { return m_size; }
    void setFinTime(float time) { m_finTime = time; }
    float finTime() const { return m_finTime; }
    void setWet(bool wet) { m_wet = wet; }
    bool isWet() const { return m_wet; }
    void setTopDown(bool topDown) { m_topDown = topDown; }
    bool isTopDown() const { return m_topDown; }
    const Color& color() const { return m_color; }

    // The body skeleton's name for the view and wetness.
    Symbol bodyName() const;
    // The natural diameter at the current inflation.
    float naturalDiameter() const;
    // size / the natural diameter: the scale the body is drawn at.
    float drawScale() const;

private:
    float m_inflation = 0.0f;
    float m_size = 1.0f;
    float m_finTime = 0.0f;
    bool m_wet = false;
    bool m_topDown = false;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace video
