#pragma once
// Scooper stations: a tub (or a banana or fish supply) with an animal that
// puts one scoop of its flavour on the cone left there. The animal grabs the
// cone, works, launches the scoop on an arc onto the top of the stack and
// releases the cone, which is then done; while empty it idles with a
// weighted choice of idle animations. The three kinds differ in data and
// timings only: ice cream (one station a flavour), banana and fish.
//
// The working time is the option "scoopTime", but the animation's own
// timings alone end the work. The tutorial can hold an ice-cream scoop
// before its launch.

#include <cstdint>

#include "IceCreamParlour/source/Cone.h"
#include "IceCreamParlour/source/Station.h"
#include "minigame/WeightedTable.h"
#include "misc/Symbol.h"
#include "video/Billboard2D.h"

namespace iceCreamParlour {

class ScooperStation : public ModifierStation {
public:
    enum Animation : std::int32_t { IDLE = 0, GRAB = 1, WORK = 2, LAUNCH = 3, RELEASE = 4 };

    // An entry of the idle table: a looping animation lasts a random time
    // between its limits, any other plays once.
    struct IdleAction {
        bool m_loops = false;
        float m_minTime = 0.0f;
        float m_maxTime = 0.0f;
        Symbol m_skeleton;
        bool operator==(const IdleAction& other) const {
            return m_loops == other.m_loops && m_minTime == other.m_minTime && m_maxTime == other.m_maxTime &&
                   m_skeleton == other.m_skeleton;
        }
    };

    // The flavour; each kind's constructor defines its idle table and starts
    // its first entry.
    explicit ScooperStation(Flavor flavor);

    // The clocks; the working steps while WORKING, the idle choice while idle.
    void update(float step) override;
    // Cones with fewer than 5 scoops and no topping.
    bool accepts(const Portable& item) override;
    // The base's; the animation follows the state, and DONE adds the scoop.
    void setState(State state) override;
    // Where the animal holds the cone ("cone" of the current skeleton, at
    // half size) while working and done; (0, 0) otherwise.
    math::Vector2D heldItemOffset() override;
    // The animal's pictures as posed now, then the held cone and the bounds.
    bool hitTest(const math::Vector2D& localPoint) override;

    // The skeleton of an animation (1 to 4) of the kind.
    virtual Symbol skeletonForAnimation(Animation animation) const = 0;
    // The animation now and its time.
    Animation currentAnimation(float& time) const {
        time = m_animationTime;
        return m_animation;
    }
    // The skeleton's name the current animation shows.
    Symbol currentSkeletonName() const;
    // Whether the flying item is in the air now; its picture, place in the
    // animal's half-size frame and turn.
    virtual bool flight(Symbol& picture, math::Vector2D& at, float& rotation) const = 0;
    // A flying item's place and turn: from start to end over D seconds, e
    // seconds in, on an arc of 1280 e (D - e) pixels (never below the line
    // unless asked), turning from its start rotation to none.
    static void flightAt(float e, float duration, const math::Vector2D& start, const math::Vector2D& end,
                         float startRotation, bool arcBelowZero, math::Vector2D& at, float& rotation);

    Flavor flavor() const { return m_flavor; }
    bool holdLaunch() const { return m_holdLaunch; }
    void setHoldLaunch(bool hold) { m_holdLaunch = hold; }
    const minigame::WeightedTable<IdleAction>& idleActions() const { return m_idleActions; }
    const IdleAction& idleAction() const { return m_idleAction; }
    float animationTime() const { return m_animationTime; }
    unsigned shadesVariant() const { return m_shadesVariant; }

    // "iceCreamFlavorVanilla" ... "iceCreamFlavorBubblegum" for the ten ice
    // creams; the empty symbol otherwise.
    static Symbol tubBillboardName(Flavor flavor);

protected:
    // Each kind's idle table.
    virtual void defineIdleActions() = 0;
    // The kind's working steps, at most one an update.
    virtual void updateWorking(float step) = 0;
    // The idle table's first entry plays.
    void startFirstIdleAction();
    void setAnimation(Animation animation);

    // The animal at the station's window position at half size, dressed:
    // the held item, shades in the resort (flipped when asked), and what the
    // kind dresses before (dressKind). Then the flying item.
    void renderAnimal(video::Canvas& canvas, bool flipShades);
    // The kind's own nodes on the posed skeleton.
    virtual void dressKind(animation::Skeleton& skeleton) {}
    // Where the flying scoop lands: above the held stack, at half size.
    float landingHeight() const;


    Flavor m_flavor;
    minigame::WeightedTable<IdleAction> m_idleActions;
    IdleAction m_idleAction;
    float m_idleLimit = 0.0f;
    float m_idleOffset;
    unsigned m_shadesVariant;
    bool m_holdLaunch = false;
    float m_animationTime;
    Animation m_animation = IDLE;
    // The shades the animal wears while it is drawn.
    Billboard2D m_shadesPicture;

private:
    void updateIdle();
    void startIdleAction(const IdleAction& action);
};

class IceCreamStation : public ScooperStation {
public:
    // The last tub of a row never plays "scooperIdle2".
    IceCreamStation(Flavor flavor, bool isLastTub);

    void render(video::Canvas& canvas) override;
    Symbol skeletonForAnimation(Animation animation) const override;
    bool flight(Symbol& picture, math::Vector2D& at, float& rotation) const override;
    bool isLastTub() const { return m_isLastTub; }

protected:
    void defineIdleActions() override;
    void updateWorking(float step) override;
    void dressKind(animation::Skeleton& skeleton) override;

private:
    bool m_isLastTub;
    // What the tub and the scooper's hand show while the station is drawn.
    Billboard2D m_tubPicture;
    Billboard2D m_scoopPicture;
};

// A banana or fish supply: the animal searches it and throws the item onto
// the cone. The two kinds differ in data only.
class SupplyStation : public ScooperStation {
public:
    struct IdleEntry {
        bool loops;
        const char16_t* skeleton;
        float weight;
    };
    struct Kind {
        Flavor flavor;
        const char16_t* skeletons[4];   // grab, searching, throw, release
        IdleEntry idles[3];             // a null skeleton ends the list
        const char16_t* launchCue;      // started, at `launchAt` seconds into the work
        float launchAt;
        const char16_t* flyingPicture;  // shown from `flightFrom` seconds into the throw
        float flightFrom;
        float flightDuration;
        bool arcBelowZero;
    };

    explicit SupplyStation(const Kind& kind);

    void render(video::Canvas& canvas) override;
    Symbol skeletonForAnimation(Animation animation) const override;
    bool flight(Symbol& picture, math::Vector2D& at, float& rotation) const override;

protected:
    void defineIdleActions() override;
    // Grab, search, throw at `launchAt`, done at 3 s.
    void updateWorking(float step) override;

private:
    const Kind& m_kind;
};

// Banana: thrown at 1.0 s.
class BananaStation : public SupplyStation {
public:
    BananaStation();
};

// Fish: thrown in the update after the grab ends.
class FishStation : public SupplyStation {
public:
    FishStation();
};

}  // namespace iceCreamParlour
