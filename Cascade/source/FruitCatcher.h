#pragma once
// The fruit catcher of the match-three minigame: a critter below the board
// that eats the fruit falling out of it and, with every fruit, walks further
// along the bottom of the screen toward its goal flag. When the level's fruit
// count reaches its goal it walks past the flag and celebrates (the level is
// complete); when the board is stuck it despairs (the level failed). The
// chameleon eats with its tongue, one fruit at a time, and takes the colour
// of what it ate.
//
// cascade::FruitCatcherDefinition, from the dictionaries of the scripts'
// "defineFruitCatchers", stored under their "type": "kiwi", "chameleon",
// "gecko" or "tortoise"; "skeletonTable" (action to skeleton: "idle",
// "walk", "eat", "walkEat", "celebrate", "defeat"), "defaultScale" and
// "defaultCatchOffset" ([x y]).

#include <memory>
#include <vector>

#include "animation/SkeletonTable.h"
#include "cloth/Cloth.h"
#include "math/Color.h"
#include "math/Spatial2D.h"

namespace video {
class Canvas;
}

namespace cascade {

class FallingPiece;
class FruitCatcher;
class Level;

class FruitCatcherDefinition {
public:
    enum Type { KIWI = 0, CHAMELEON = 1, GECKO = 2, TORTOISE = 3, OTHER = 4 };

    explicit FruitCatcherDefinition(const bang::Dictionary& dictionary);
    // A chameleon for that type, a plain catcher for every other.
    std::unique_ptr<FruitCatcher> createCatcher(Level& level) const;

    Symbol typeName() const { return m_typeName; }
    int type() const { return m_type; }
    const animation::SkeletonTable& skeletonTable() const { return m_skeletonTable; }
    float defaultScale() const { return m_defaultScale; }
    const math::Vector2D& defaultCatchOffset() const { return m_defaultCatchOffset; }

private:
    Symbol m_typeName;
    int m_type = OTHER;
    animation::SkeletonTable m_skeletonTable;
    float m_defaultScale = 1.0f;
    math::Vector2D m_defaultCatchOffset;
};

class FruitCatcher : public math::Spatial2D {
public:
    enum State { IDLE = 0, WALKING = 1, EATING = 2, WALKING_EATING = 3, TO_GOAL = 4, CELEBRATING = 5, DEFEATED = 6 };
    // Board units a second on its way, and past the flag.
    static constexpr float WALK_SPEED = 3.0f;
    static constexpr float GOAL_SPEED = 6.0f;

    FruitCatcher(const FruitCatcherDefinition& definition, Level& level);
    ~FruitCatcher() override;
    FruitCatcher(const FruitCatcher&) = delete;
    FruitCatcher& operator=(const FruitCatcher&) = delete;

    virtual void update(float step);
    virtual void render(video::Canvas& canvas);
    // Where a fruit is caught.
    virtual math::Vector2D catchPoint(const FallingPiece& piece) const;
    virtual void onFed(int colour);
    virtual void addIncoming(FallingPiece& piece);
    virtual void removeIncoming(FallingPiece& piece);
    virtual float eatDuration() const;
    virtual float walkEatDuration() const;

    // The goal flag at the end of the path.
    void renderGoal(video::Canvas& canvas);
    bool isAccepting() const { return m_state != TO_GOAL && m_state != CELEBRATING && m_state != DEFEATED; }
    bool isCelebrating() const { return m_state == CELEBRATING; }
    bool isDefeated() const { return m_state == DEFEATED; }
    void defeat() { setState(DEFEATED); }

    // The board x of the path at the fraction (0 start, 1 the flag).
    float pathX(float fraction) const;
    void placeAtProgress(float fraction) { m_position.x = pathX(fraction); }
    bool isAtTarget() const;
    void setScale(float scale) { m_scale = scale; }
    float scale() const { return m_scale; }
    // Skeleton units from the end of the path to the flag pole: the right
    // edge of the idle skeleton's bounds.
    float flagPoleOffset() const { return m_flagPoleOffset; }
    void setCatchOffset(const math::Vector2D& offset) { m_catchOffset = offset; }
    int state() const { return m_state; }
    float timeInState() const { return m_timeInState; }
    std::size_t incomingCount() const { return m_incoming.size(); }
    const FruitCatcherDefinition& definition() const { return m_definition; }

protected:
    void setState(int state);
    // The action's skeleton name.
    Symbol skeletonOf(Symbol action) const;
    Symbol stateSkeleton() const;
    // Moves x toward the point by at most `most`; true once the step is nil.
    bool walkToward(float x, float most);
    // Whether an idle catcher may set off on its own (not while it eats).
    virtual bool mayWalkOn() const { return true; }

    const FruitCatcherDefinition& m_definition;
    Level& m_level;
    int m_state = IDLE;
    float m_timeInState = 0.0f;
    float m_totalTime = 0.0f;
    float m_scale;
    math::Vector2D m_catchOffset;
    std::vector<FallingPiece*> m_incoming;
    cloth::Cloth m_flag;
    float m_flagPoleOffset = 0.0f;
    float m_flagTime = 0.0f;
};

class Chameleon : public FruitCatcher {
public:
    static constexpr int NOT_EATING = 9;

    Chameleon(const FruitCatcherDefinition& definition, Level& level);
    void update(float step) override;
    void render(video::Canvas& canvas) override;
    math::Vector2D catchPoint(const FallingPiece& piece) const override;
    void onFed(int colour) override;
    void addIncoming(FallingPiece& piece) override;
    void removeIncoming(FallingPiece& piece) override;
    float eatDuration() const override { return 2.3f; }

    math::Vector2D tongueOrigin() const { return m_position + math::Vector2D(7.0f, 0.0f); }
    const Color& skin() const { return m_skin; }
    const Color& targetSkin() const { return m_targetSkin; }
    FallingPiece* tracked() const { return m_tracked; }
    int eatenColour() const { return m_eatenColour; }

protected:
    bool mayWalkOn() const override { return m_eatenColour == NOT_EATING; }

private:
    void eat();

    Color m_skin{0.6f, 1.0f, 0.6f, 1.0f};
    Color m_targetSkin{0.6f, 1.0f, 0.6f, 1.0f};
    FallingPiece* m_tracked = nullptr;
    int m_eatenColour = NOT_EATING;
};

}  // namespace cascade
