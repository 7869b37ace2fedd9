#pragma once
// fishSwap::Gem: the gem of a door socket of the swap level. It starts inside
// its case somewhere on the board; schools of fish nibble the case's points
// away; once the case breaks the gem is revealed (1 s), flies to its socket in
// the door (1.5 s), settles there, and hides when its door section starts to
// crack. It draws between the case's back and front pieces (the case
// skeleton's render list before and after its node "gem"), with a glow while
// in its case and a sparkle while it flies; its shadow fades as the case is
// eaten.
//
// States: 0 in its case, 1 revealing, 2 moving to the door, 3 in its socket,
// 4 hidden (5 before it has read its dictionary).
//
// Keys: "case" (symbol: the engine's gem-case definition; the old case goes),
// "position" (three numbers), "angle" and "scale" (numbers) of the case, and
// "shadow" (bool). A gem without a case is the reader's to refuse.
//
// Scripts (the engine's procedures, at the gem's position, run at once):
// "gemReveal", "gemMoveToDoor", "gemEnterSocket", "gemClink".

#include <memory>

#include "FishSwap/source/GemCase.h"
#include "math/Spatial3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

class ParticleSystem;

namespace bang {
class Dictionary;
}

namespace fishSwap {

class Gem : public math::Spatial3D, public video::Renderable3D {
public:
    enum State : int { IN_CASE = 0, REVEALING = 1, MOVING_TO_DOOR = 2, IN_SOCKET = 3, HIDDEN = 4, UNREAD = 5 };

    // With the sparkle "gemSparkle".
    Gem();
    ~Gem() override;
    Gem(const Gem&) = delete;
    Gem& operator=(const Gem&) = delete;

    math::Vector3D position() const override { return m_position; }

    // The keys above (the case from the current engine's definitions); then
    // in its case, at the case's angle.
    void read(const bang::Dictionary& dictionary);
    // Takes the case (the old one goes); the gem goes into it.
    void setCase(std::unique_ptr<GemCase> gemCase);
    GemCase* gemCase() const { return m_case.get(); }
    bool hasCase() const { return m_case != nullptr; }

    void setCasePosition(const math::Vector3D& position);
    void setCaseAngle(float degrees);
    void setCaseScale(float scale);
    void setSocketPosition(const math::Vector3D& position) { m_socketPosition = position; }
    const math::Vector3D& socketPosition() const { return m_socketPosition; }

    // The case's points (none without a case).
    void reserve(int points);
    bool hasUnreservedPoints() const;
    // A fish of a school bites: the tutorial hears of it, the case loses the
    // points, the glow restarts.
    void nibble(int points);

    void setState(int state);
    int state() const { return m_state; }
    float stateTime() const { return m_time; }
    Symbol skeleton() const { return m_skeleton; }
    float angle() const { return m_angle; }
    float scale() const { return m_scale; }
    bool hasShadow() const { return m_shadow; }
    ParticleSystem* sparkle() const { return m_sparkle; }

    void update(float step);
    // The main pass only.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    // The case's shadow picture at the case, its alpha the share of the case's
    // points still left.
    void renderShadow(video::Canvas& canvas);

private:
    void setSkeleton(Symbol name);
    void fly(float t);
    void setSparkle(bool on);
    // The case's skeleton's render list, before (front false) or after (front
    // true) its node "gem", under the case's transform.
    void renderCasePart(video::Canvas& canvas, bool front);
    void renderPosed(video::Canvas& canvas, Symbol name, float time);

    int m_state = UNREAD;
    float m_time = 0.0f;
    Symbol m_skeleton;
    float m_skeletonTime = 0.0f;
    float m_angle = 0.0f;
    float m_scale = 1.0f;
    bool m_shadow = true;
    std::unique_ptr<GemCase> m_case;
    math::Vector3D m_socketPosition;
    math::Vector3D m_from;
    math::Vector3D m_to;
    float m_angleFrom = 0.0f;
    float m_angleTo = 0.0f;
    float m_scaleFrom = 1.0f;
    float m_scaleTo = 1.0f;
    ParticleSystem* m_sparkle = nullptr;
    float m_glowTime = 0.0f;
    bool m_clinkPlayed = false;
};

}  // namespace fishSwap
