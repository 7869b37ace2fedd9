#pragma once
// iceCreamParlour::Cone: at once what a customer orders and what the avatar
// carries from station to station while it is built up: a cone type, a stack
// of scoops (bottom first) and the toppings in the order they were added.
// Beside it the three enumerations of the parlour's items with their data
// names, the rule that orders toppings, and the stacking offsets that place
// scoops and toppings above one another when a cone is drawn.
//
// Drawing units: the offsets are units of the 2D canvas where the cone is
// drawn (y up); the stations that draw cones smaller halve them themselves.

#include <cstdint>

#include "container/Vector.h"
#include "math/Color.h"
#include "math/Rectangle.h"
#include "misc/Symbol.h"

namespace video {
class Canvas;
}

namespace iceCreamParlour {

// Values 0 to 9 are ice-cream flavours; the fish and banana scoops follow;
// NO_FLAVOR stands for any other name and, in the stacking offsets, for the
// cone under the first scoop.
enum Flavor : std::int32_t {
    VANILLA = 0,
    CHOCOLATE = 1,
    STRAWBERRY = 2,
    MINT_CHOCOLATE_CHIP = 3,
    BUTTER_PECAN = 4,
    NEAPOLITAN = 5,
    COOKIES_AND_CREAM = 6,
    ROCKY_ROAD = 7,
    PEPPERMINT = 8,
    BUBBLEGUM = 9,
    FISH = 10,
    BANANA = 11,
    NO_FLAVOR = 12,
};

// In the order a cone carries them: at most one sauce, whipped cream after
// it, the cherry last.
enum Topping : std::int32_t {
    NONE = 0,
    FUDGE_SAUCE = 1,
    BERRY_SAUCE = 2,
    WHIPPED_CREAM = 3,
    CHERRY = 4,
    NO_TOPPING = 5,
};

// Whether the flavour is one of the ten ice creams (below 10).
inline bool isIceCream(Flavor flavor) { return flavor >= VANILLA && flavor < FISH; }

// Data names and back: a value outside the tables gives the empty symbol, a
// name outside them NO_FLAVOR (NO_TOPPING).
Symbol flavorName(Flavor flavor);
Flavor flavorFromName(Symbol name);
Symbol toppingName(Topping topping);
Topping toppingFromName(Symbol name);
// The picture of a scoop of the flavour ("iceCreamBallVanilla" ...); the empty
// symbol for NO_FLAVOR.
Symbol scoopBillboardName(Flavor flavor);
// The flavour's colour (white for NO_FLAVOR).
Color flavorColor(Flavor flavor);
// The picture of a topping; the empty symbol for NONE and NO_TOPPING.
Symbol toppingBillboardName(Topping topping);

// Whether `next` may go on a cone whose last topping is `previous`: the
// values rise, but berry sauce never follows fudge sauce.
bool toppingCanFollow(Topping previous, Topping next);

// How far a scoop of the flavour sits above what lies below it (the previous
// scoop, NO_FLAVOR for the first) on a cone of the type.
float scoopRise(Flavor flavor, Flavor below, std::int32_t coneType);
// How far the first topping sits above the top scoop.
float toppingRise(Topping topping, Flavor topScoop);
// How far a later topping sits above the previous one.
float toppingStep(Topping topping, Topping previous);

class Cone {
public:
    enum Type : std::int32_t {
        KID = 0,
        WAFFLE = 1,
        SUNDAE_BOWL = 2,
        NO_TYPE = 3,
    };

    // "coneKid", "coneWaffle", "sundaeBowl"; the empty symbol for NO_TYPE and
    // anything else.
    static Symbol typeName(Type type);
    // NO_TYPE for any other name.
    static Type typeFromName(Symbol name);

    // A cone of the type, without scoops or toppings.
    explicit Cone(Type type = NO_TYPE) : m_type(type) {}

    Type type() const { return m_type; }
    void addScoop(Flavor flavor) { m_scoops.put(flavor); }
    void addTopping(Topping topping) { m_toppings.put(topping); }
    unsigned scoopCount() const { return m_scoops.size(); }
    unsigned toppingCount() const { return m_toppings.size(); }
    Flavor scoop(unsigned index) const { return m_scoops.get(index); }
    Topping topping(unsigned index) const { return m_toppings.get(index); }
    // The last scoop; NO_FLAVOR on a cone without scoops.
    Flavor topScoop() const { return m_scoops.isEmpty() ? NO_FLAVOR : m_scoops.back(); }
    // The last topping; NONE without toppings.
    Topping topTopping() const { return m_toppings.isEmpty() ? NONE : m_toppings.back(); }

    // Same type, same scoops in order, same toppings in order.
    bool operator==(const Cone& other) const;
    bool operator!=(const Cone& other) const { return !(*this == other); }
    // Whether this cone can still be built up into the order: same type, its
    // scoops the order's first ones, its toppings the order's first ones, and
    // no topping before the order's last scoop is on.
    bool isPrefixOf(const Cone& order) const;

    // The height of the stack above the cone, in drawing units: the scoops'
    // rises, and with any topping 5 more, the first topping's rise and each
    // later topping's step.
    float height() const;
    // The hit area in world units around the cone's origin: 30 pixels wide,
    // centred, from -0.5 up by 15 pixels a scoop and 40 more (the pixels
    // through the current engine's 2D view).
    math::Rectangle bounds() const;
    // The cone at the canvas's origin: with highlight, first a silhouette of
    // every picture grown by 3 pixels, red with alert and yellow without;
    // then the pictures themselves.
    void draw(video::Canvas& canvas, bool highlight, bool alert) const;

private:
    // One pass of draw: outlines when `outline` is set.
    void drawPass(video::Canvas& canvas, bool outline, const Color& outlineColor) const;

    Type m_type;
    container::Vector<Flavor> m_scoops;
    container::Vector<Topping> m_toppings;
};

}  // namespace iceCreamParlour
