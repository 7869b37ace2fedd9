#pragma once
// What leaves the counter as money: the cash a paying customer leaves on its
// place, which the avatar collects for the score, and the tip jar into which
// leaving customers toss their coins (a floating pig in the resort).

#include <cstdint>
#include <memory>

#include "IceCreamParlour/source/Station.h"
#include "container/Vector.h"
#include "math/Spatial2D.h"

namespace iceCreamParlour {

class Cash : public Station {
public:
    // Sand dollars.
    explicit Cash(std::uint32_t amount);

    // Sand dollars at the window position: one picture for every ten, at
    // least one and at most ten, outlined while highlighted.
    void render(video::Canvas& canvas) override;
    // collect; the avatar goes on.
    bool interact(Avatar& avatar) override;
    // Scores the amount and starts "earnedCash" with the window x, y and the
    // amount on its stack; once only.
    void collect();

    std::uint32_t amount() const { return m_amount; }
    bool isCollected() const { return m_collected; }
    // How many sand dollars the drawing shows.
    unsigned pictureCount() const;

private:
    std::uint32_t m_amount;
    bool m_collected = false;
};

class TipJar : public math::Spatial2D {
public:
    // A coin tossed in: it rises from (-2, 3) of the jar, falls, and arrives
    // below -0.8.
    class Coin : public math::Spatial2D {
    public:
        Coin();
        // A fixed drift an update: 0.065 across, the velocity down-growing.
        void update(float step);
        float time() const { return m_time; }
        float velocity() const { return m_velocity; }

    private:
        float m_time = 0.0f;
        float m_velocity = 0.33f;
    };

    TipJar();
    ~TipJar();
    TipJar(const TipJar&) = delete;
    TipJar& operator=(const TipJar&) = delete;

    void addCoin();
    bool isEmpty() const { return m_coins.isEmpty(); }
    unsigned coinCount() const { return m_coins.size(); }
    // Each coin on; one that arrived runs "tipCoinAcquired" at the jar and goes.
    void update(float step);
    // The jar (or the pig) with the coins between its back and front.
    void render(video::Canvas& canvas);
    bool isFloaty() const { return m_floaty; }
    void setFloaty(bool floaty) { m_floaty = floaty; }

private:
    void renderCoins(video::Canvas& canvas) const;

    float m_time = 0.0f;
    container::Vector<Coin*> m_coins;
    bool m_floaty = false;
};

}  // namespace iceCreamParlour
