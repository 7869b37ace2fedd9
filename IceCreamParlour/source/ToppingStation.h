#pragma once
// Topping stations: an animal that puts one topping on a cone that has its
// scoops, in three seconds. A parrot plucks a cherry and tosses it on
// (CherryStation), a saucer dips the cone into fudge or berry sauce
// (SauceStation), a capuchin sprays whipped cream (WhippedCreamStation).
// The cherry and the whipped cream stand the cone in the venue's cone holder
// (the boat's, the parlour's or the resort's; none elsewhere).

#include <cstdint>

#include "IceCreamParlour/source/Cone.h"
#include "IceCreamParlour/source/Station.h"
#include "misc/Symbol.h"
#include "video/Billboard2D.h"

namespace iceCreamParlour {

class ToppingStation : public ModifierStation {
public:
    // Three seconds of work for the topping.
    explicit ToppingStation(Topping topping);

    // Cones with a scoop whose last topping lets this one follow.
    bool accepts(const Portable& item) override;
    // The base's; DONE adds the topping.
    void setState(State state) override;
    // The cone holder where the cone stands, then the held cone and the bounds.
    bool hitTest(const math::Vector2D& localPoint) override;

    Topping topping() const { return m_topping; }
    // The animation now (0 to 4) and its time, by the kind.
    virtual std::int32_t animation(float& time) const = 0;
    virtual Symbol skeletonForAnimation(std::int32_t animation) const = 0;
    Symbol currentSkeletonName() const;

    // The venue's cone holder at the held item's offset; nothing in another
    // venue.
    void drawHolder(video::Canvas& canvas);
    // The holder's front at the current origin; nothing in another venue.
    void drawHolderOverlay(video::Canvas& canvas);

protected:
    // The point in window lengths, or this station's animal hit there.
    math::Vector2D screenLengths(const math::Vector2D& localPoint) const;
    bool animalHit(const math::Vector2D& pixels);
    // Where the flying topping lands on the held stack.
    float landingHeight() const;
    // The held item at its offset, highlighted with the station, and the
    // holder's front over it.
    void drawHeldInHolder(video::Canvas& canvas);

    Topping m_topping;
};

class CherryStation : public ToppingStation {
public:
    CherryStation();

    // "parrotSquawk", then the base's.
    void insertItem(std::unique_ptr<Portable> item) override;
    math::Vector2D heldItemOffset() override { return math::Vector2D(30.0f, -15.0f); }
    bool hitTest(const math::Vector2D& localPoint) override;
    void render(video::Canvas& canvas) override;
    // Plucking 0.81 s, holding the cherry 0.53 s, tossing 1.66 s.
    std::int32_t animation(float& time) const override;
    Symbol skeletonForAnimation(std::int32_t animation) const override;
};

class SauceStation : public ToppingStation {
public:
    // Fudge or berry sauce.
    explicit SauceStation(Topping sauce);

    // The base's clock, then the phases: grab, dip at 0.28 s, gargle and toss
    // at 0.39 s ("sauceLaunch"), done 2.61 s later.
    void update(float step) override;
    void setState(State state) override;
    math::Vector2D heldItemOffset() override;
    math::Vector2D waypointCheckPosition() override { return position() + math::Vector2D(0.9f, 0.0f); }
    bool hitTest(const math::Vector2D& localPoint) override;
    void render(video::Canvas& canvas) override;
    std::int32_t animation(float& time) const override;
    Symbol skeletonForAnimation(std::int32_t animation) const override;

    std::int32_t phase() const { return m_phase; }
    float phaseTime() const { return m_phaseTime; }

private:
    std::int32_t m_phase = 0;
    float m_phaseTime = 0.0f;
    Billboard2D m_bowlBack;
    Billboard2D m_bowlFront;
};

class WhippedCreamStation : public ToppingStation {
public:
    WhippedCreamStation();

    math::Vector2D heldItemOffset() override { return math::Vector2D(50.0f, -25.0f); }
    math::Vector2D waypointCheckPosition() override { return position() + math::Vector2D(0.3f, 0.9f); }
    bool hitTest(const math::Vector2D& localPoint) override;
    void render(video::Canvas& canvas) override;
    std::int32_t animation(float& time) const override;
    // The spray (3) by the held cone's scoops: one, two, more.
    Symbol skeletonForAnimation(std::int32_t animation) const override;

private:
    Billboard2D m_spray;
    Billboard2D m_cream;
};

}  // namespace iceCreamParlour
