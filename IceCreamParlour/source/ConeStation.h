#pragma once
// The source stations that start every order: a cone station, a stack of
// empty cones of one type that hands a new one to empty hands, and the treat
// station, which makes one treat every 30 seconds (never two at a time).

#include "IceCreamParlour/source/Cone.h"
#include "IceCreamParlour/source/Station.h"

class Billboard2D;

namespace iceCreamParlour {

class ConeStation : public SourceStation {
public:
    explicit ConeStation(Cone::Type type);

    // The stack's picture, outlined first while highlighted.
    void render(video::Canvas& canvas) override;
    // A new empty cone for empty hands; full hands go on with nothing.
    bool interact(Avatar& avatar) override;
    // A visible pixel of the stack's picture, or the bounds.
    bool hitTest(const math::Vector2D& localPoint) override;

    Cone::Type coneType() const { return m_coneType; }
    // The stack's picture as drawn, relative to the station's window position.
    Billboard2D picture() const;

private:
    Cone::Type m_coneType;
};

class TreatStation : public SourceStation {
public:
    TreatStation();

    // Nothing while a treat is ready; otherwise one is ready after more
    // than 30 seconds.
    void update(float step) override;
    // A square, lighter while highlighted, with the ready treat on it.
    void render(video::Canvas& canvas) override;
    // The ready treat for empty hands; anyone goes on.
    bool interact(Avatar& avatar) override;

    unsigned treats() const { return m_treats; }
    float timer() const { return m_timer; }

private:
    float m_timer = 0.0f;
    unsigned m_treats = 0;
};

}  // namespace iceCreamParlour
