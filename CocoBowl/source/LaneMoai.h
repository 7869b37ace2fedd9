#pragma once
// cocoBowl::LaneMoai ("moai"): a grassy meadow guarded by statues that blow
// wind across the alley. Each frame has its own statues ("moaiLists": up to
// ten entries, each with its "moais"); a statue blows and rests on its
// timetable ("onDuration", "offDuration", -1 for ever; "startDelay";
// "startOn"), and while it blows its wind area pushes the coconut and the
// pins, its streaks show, the grass bends and the pollen drifts. Grass clumps
// ("grassClump0" to "grassClump7") cover the meadow and bend away from the
// coconut; four spawners release slowly rising pollen that fades from 10 s
// and goes at 20 s; rough grass beside and beyond the lane slows the coconut
// (drag 0.95). A monkey sits on the frame's third statue ("monkeySitting",
// "monkeySittingStrike", "monkeySittingSpare"; hidden when the frame has no
// third statue). A ground plane carries the ball.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "CocoBowl/source/Character.h"
#include "CocoBowl/source/Lane.h"
#include "math/Color.h"
#include "math/Spatial3D.h"
#include "math/Sphere.h"
#include "video/Renderable3D.h"

namespace physics {
class Capsule;
}

namespace cocoBowl {

class WindAreaInfluence;

class Moai : public video::Renderable3D, public math::Spatial3D {
public:
    enum State : std::int32_t { BLOWING = 0, RESTING = 1 };

    explicit Moai(Level& level);
    ~Moai() override;

    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }
    void setPosition(const math::Vector3D& position) override;
    void setPosition(float x, float y, float z) override { setPosition(math::Vector3D(x, y, z)); }

    void read(const bang::Dictionary& dictionary);
    void update(float step);
    bool isBlowing() const { return m_state == BLOWING; }
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float time() const { return m_time; }
    math::Sphere windSphere() const;
    math::Sphere gustSphere() const;
    // Its stone and its wind in the level's physics / out of it.
    void enterWorld();
    void leaveWorld();
    bool isInWorld() const { return m_capsule != nullptr; }
    WindAreaInfluence* wind() const { return m_wind.get(); }
    const math::Vector3D& windDirection() const { return m_windDirection; }
    float windStrength() const { return m_windStrength; }

private:
    void makeWind();
    void placeWind();

    Level& m_level;
    std::int32_t m_state = RESTING;
    float m_time = 0.0f;
    std::unique_ptr<physics::Capsule> m_capsule;
    std::unique_ptr<WindAreaInfluence> m_wind;
    math::Vector3D m_windDirection{1.0f, 0.0f, 0.0f};
    float m_windStrength = 0.0f;
    float m_windRadius = 0.0f;
    float m_gustRadius = 0.0f;
    float m_onDuration = -1.0f;
    float m_offDuration = -1.0f;
    float m_startDelay = 0.0f;
    float m_delayLeft = 0.0f;
    bool m_startOn = false;
};

using MoaiList = std::vector<std::unique_ptr<Moai>>;

class Grass : public video::Renderable3D, public math::Spatial3D {
public:
    // The clump's picture comes from a counter the whole program shares.
    Grass(Level& level, float scale);

    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }

    // The statues whose wind reaches the clump's tip.
    void findMoais(const MoaiList& list);
    void update(float step);
    const math::Vector3D& tip() const { return m_tip; }
    void setTip(const math::Vector3D& tip) { m_tip = tip; }
    bool isFacingRight() const { return m_facingRight; }
    float height() const { return m_height; }
    Symbol billboardName() const { return m_billboardName; }
    unsigned moaiCount() const { return static_cast<unsigned>(m_moais.size()); }

private:
    Level& m_level;
    math::Vector3D m_tip;
    bool m_facingRight = true;
    float m_height;
    Symbol m_billboardName;
    Color m_color;
    std::vector<const Moai*> m_moais;
};

class Pollen : public video::Renderable3D, public math::Spatial3D {
public:
    static constexpr float LIFETIME = 20.0f;

    Pollen();
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }
    void update(const MoaiList& list, float step);
    bool isExpired() const { return m_age > LIFETIME; }
    // 1 until 10 s, then down to 0 at 20 s.
    float alpha() const;
    float age() const { return m_age; }
    void setAge(float age) { m_age = age; }

private:
    float m_age = 0.0f;
    float m_animationSpeed;
    math::Vector3D m_velocity;
};

class PollenSpawner : public video::Renderable3D, public math::Spatial3D {
public:
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }
    void update(const MoaiList& list, float step);
    unsigned pollenCount() const { return static_cast<unsigned>(m_pollen.size()); }
    Pollen& pollen(unsigned index) { return *m_pollen[index]; }

private:
    float m_countdown = 0.0f;
    std::vector<std::unique_ptr<Pollen>> m_pollen;
};

class LaneMoai : public Lane {
public:
    static constexpr unsigned FRAME_LISTS = 10;

    explicit LaneMoai(Level& level);
    ~LaneMoai() override;

    Symbol typeName() const override;
    void update(float step) override;
    void queueRenderables() override;
    void read(const bang::Dictionary& dictionary) override;
    // The scenery, the grass and the pollen spawners.
    void initialize() override;
    void resetForFrame() override;
    void clearObjects() override;
    void onStrike() override;
    void onSpare() override;
    int sandDollarBonus() const override { return 150; }
    void createScenery() override;

    const MoaiList& moais(unsigned frame) const { return m_moaiLists[frame < FRAME_LISTS ? frame : 0]; }
    const MoaiList& currentMoais() const;
    unsigned grassCount() const { return static_cast<unsigned>(m_grass.size()); }
    Grass& grass(unsigned index) { return *m_grass[index]; }
    unsigned spawnerCount() const { return static_cast<unsigned>(m_spawners.size()); }
    PollenSpawner& spawner(unsigned index) { return *m_spawners[index]; }
    Character& monkey() { return m_monkey; }

private:
    std::array<MoaiList, FRAME_LISTS> m_moaiLists;
    std::vector<std::unique_ptr<Grass>> m_grass;
    std::vector<std::unique_ptr<PollenSpawner>> m_spawners;
    Character m_monkey;
};

}  // namespace cocoBowl
