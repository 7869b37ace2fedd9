/*
 * Turns flavours, toppings and cone types into data names, pictures and colours through tables
 * indexed by enum value, and names back into values by a linear scan. It also holds the stacking
 * rules that set how far each scoop and topping sits above the one below. height() and drawPass
 * walk the same scoopRise, toppingRise and toppingStep sequence, so the stack is measured and
 * drawn with the same per-scoop offsets. drawPass adds extra offsets for the toppings only.
 * drawPass places each picture by adding its offset to one running canvas translation, then undoes
 * the whole translation with a single pop.
 */
#include "IceCreamParlour/source/Cone.h"

#include "IceCreamParlour/source/ParlourView.h"
#include "bang/KorveldDatabase.h"
#include "particleSystem/Outline.h"
#include "texture/TextureManager.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace iceCreamParlour {

namespace {

// One row per flavour: its data name, the picture of its scoop and its colour.
struct FlavorRow {
    const char16_t* name;
    const char16_t* scoop;
    Color color;
};

// By flavour value; the last row is NO_FLAVOR's.
const FlavorRow FLAVOR_TABLE[] = {
    {u"vanilla", u"iceCreamBallVanilla", Color(0.91f, 0.88f, 0.8f, 1.0f)},
    {u"chocolate", u"iceCreamBallChocolate", Color(0.55f, 0.37f, 0.27f, 1.0f)},
    {u"strawberry", u"iceCreamBallStrawberry", Color(1.0f, 0.48f, 0.38f, 1.0f)},
    {u"mintChocolateChip", u"iceCreamBallMintChocolateChip", Color(0.83f, 0.91f, 0.7f, 1.0f)},
    {u"butterPecan", u"iceCreamBallButterPecan", Color(0.96f, 0.91f, 0.56f, 1.0f)},
    {u"neapolitan", u"iceCreamBallNeapolitan", Color(0.91f, 0.88f, 0.8f, 1.0f)},
    {u"cookiesAndCream", u"iceCreamBallCookiesAndCream", Color(0.91f, 0.88f, 0.8f, 1.0f)},
    {u"rockyRoad", u"iceCreamBallRockyRoad", Color(0.55f, 0.37f, 0.27f, 1.0f)},
    {u"peppermint", u"iceCreamBallPeppermint", Color(0.96f, 0.67f, 0.7f, 1.0f)},
    {u"bubblegum", u"iceCreamBallBubbleGum", Color(0.63f, 0.75f, 0.93f, 1.0f)},
    {u"fish", u"scoopFish", Color(0.0f, 0.0f, 1.0f, 1.0f)},
    {u"banana", u"peeledBanana", Color(1.0f, 1.0f, 0.0f, 1.0f)},
    {u"", u"", Color(1.0f, 1.0f, 1.0f, 1.0f)},
};
// 12, so name lookups and the range checks below stop before the empty NO_FLAVOR row.
// flavorColor's fallback is the only code that reads that row.
constexpr std::int32_t FLAVOR_NAMES = NO_FLAVOR;

// One row per topping: its data name and its picture.
struct ToppingRow {
    const char16_t* name;
    const char16_t* picture;
};

// By topping value; NONE has a name but no picture.
const ToppingRow TOPPING_TABLE[] = {
    {u"none", u""},
    {u"fudgeSauce", u"toppingChocolateSauce"},
    {u"berrySauce", u"toppingBerrySauce"},
    {u"whippedCream", u"toppingWhippedCream"},
    {u"cherry", u"toppingCherry"},
};
// 5: all rows take part in lookups, so "none" reads back as NONE.
constexpr std::int32_t TOPPING_NAMES = NO_TOPPING;

// Indexed by Cone::Type.
const char16_t* const CONE_TYPE_NAMES[] = {u"coneKid", u"coneWaffle", u"sundaeBowl"};
constexpr std::int32_t CONE_TYPE_COUNT = Cone::NO_TYPE;

// The outline every cone picture gets: 3 pixels on every side.
constexpr float CONE_OUTLINE_MARGIN = 3.0f;

// The value whose name it is among the first `count` names; `none` otherwise.
template <class Names>
std::int32_t valueOfName(Symbol name, std::int32_t count, std::int32_t none, Names nameOf) {
    // A symbol without text matches nothing and gives `none` straight away.
    if (!name.text()) return none;
    // The first table entry whose name equals the symbol wins.
    for (std::int32_t value = 0; value < count; ++value)
        if (name == Symbol(nameOf(value))) return value;
    return none;
}

// One picture of the cone: its silhouette in the outline pass, itself otherwise.
void drawConePicture(video::Canvas& canvas, const Billboard2D& picture, bool outline, const Color& outlineColor) {
    if (outline)
        drawBillboardOutline(picture, canvas, CONE_OUTLINE_MARGIN, outlineColor);
    else
        canvas.drawBillboard2D(picture);
}

}  // namespace

// ---- names ------------------------------------------------------------------------------------------------

Symbol flavorName(Flavor flavor) {
    // The range check keeps NO_FLAVOR and stray values from indexing the table; they get the empty
    // symbol.
    return flavor >= 0 && flavor < FLAVOR_NAMES ? Symbol(FLAVOR_TABLE[flavor].name) : Symbol::empty();
}

Flavor flavorFromName(Symbol name) {
    // For example, "strawberry" gives 2 (STRAWBERRY); an unknown name gives NO_FLAVOR.
    return static_cast<Flavor>(
        valueOfName(name, FLAVOR_NAMES, NO_FLAVOR, [](std::int32_t value) { return FLAVOR_TABLE[value].name; }));
}

Symbol toppingName(Topping topping) {
    return topping >= 0 && topping < TOPPING_NAMES ? Symbol(TOPPING_TABLE[topping].name) : Symbol::empty();
}

Topping toppingFromName(Symbol name) {
    return static_cast<Topping>(valueOfName(name, TOPPING_NAMES, NO_TOPPING,
                                            [](std::int32_t value) { return TOPPING_TABLE[value].name; }));
}

Symbol scoopBillboardName(Flavor flavor) {
    return flavor >= 0 && flavor < FLAVOR_NAMES ? Symbol(FLAVOR_TABLE[flavor].scoop) : Symbol::empty();
}

// Out-of-range values and NO_FLAVOR get the last row's white.
Color flavorColor(Flavor flavor) {
    return flavor >= 0 && flavor < FLAVOR_NAMES ? FLAVOR_TABLE[flavor].color : FLAVOR_TABLE[NO_FLAVOR].color;
}

Symbol toppingBillboardName(Topping topping) {
    // The check starts above NONE, so NONE's empty picture entry is never read, and NO_TOPPING
    // falls outside the range.
    return topping > NONE && topping < TOPPING_NAMES ? Symbol(TOPPING_TABLE[topping].picture) : Symbol::empty();
}

Symbol Cone::typeName(Type type) {
    return type >= 0 && type < CONE_TYPE_COUNT ? Symbol(CONE_TYPE_NAMES[type]) : Symbol::empty();
}

Cone::Type Cone::typeFromName(Symbol name) {
    return static_cast<Type>(
        valueOfName(name, CONE_TYPE_COUNT, NO_TYPE, [](std::int32_t value) { return CONE_TYPE_NAMES[value]; }));
}

// ---- rules --------------------------------------------------------------------------------------------------

bool toppingCanFollow(Topping previous, Topping next) {
    // Fudge (1) then berry (2) would pass the rising test, so it is refused first. Because values
    // must strictly rise, the same topping never goes on twice. After NONE (0), every real topping
    // is accepted.
    if (previous == FUDGE_SAUCE && next == BERRY_SAUCE) return false;
    return previous < next;
}

// For example, vanilla then chocolate on a kid cone gives 4 for the first scoop and 15 for the
// second. The cone type changes only the rise of a first fish or banana scoop: a banana directly
// in a sundae bowl rises 14, on a cone 10. Any flavour that is neither an ice cream, fish nor
// banana falls through to 15.
float scoopRise(Flavor flavor, Flavor below, std::int32_t coneType) {
    if (flavor == BANANA) {
        if (below == NO_FLAVOR) return coneType == Cone::SUNDAE_BOWL ? 14.0f : 10.0f;
        if (below == BANANA) return 11.0f;
        if (below == FISH) return 15.0f;
        return 24.0f;
    }
    if (flavor == FISH) {
        if (below == NO_FLAVOR) return coneType == Cone::SUNDAE_BOWL ? 15.0f : 11.0f;
        if (below == BANANA) return 11.0f;
        return 21.0f;
    }
    if (isIceCream(flavor)) {
        if (below == FISH) return 8.0f;
        if (below == BANANA) return 7.0f;
        if (below == NO_FLAVOR) return 4.0f;
        return 15.0f;
    }
    return 15.0f;
}

// With no scoops, topScoop is NO_FLAVOR and every topping rises 0. A cherry on a banana sits 6
// lower, and NONE rises 0 on anything.
float toppingRise(Topping topping, Flavor topScoop) {
    if (isIceCream(topScoop)) {
        if (topping == FUDGE_SAUCE || topping == BERRY_SAUCE || topping == WHIPPED_CREAM) return 15.0f;
        if (topping == CHERRY) return 13.0f;
        return 0.0f;
    }
    if (topScoop == FISH) {
        if (topping == FUDGE_SAUCE || topping == BERRY_SAUCE) return 5.0f;
        if (topping == WHIPPED_CREAM) return 7.0f;
        if (topping == CHERRY) return 2.0f;
        return 0.0f;
    }
    if (topScoop == BANANA && topping == CHERRY) return -6.0f;
    return 0.0f;
}

// Sauce then whipped cream gives 4, whipped cream then cherry gives -2, and every other pair gives
// 0. Nothing follows NONE's offset.
float toppingStep(Topping topping, Topping previous) {
    if (previous <= NONE) return 0.0f;
    if (previous == FUDGE_SAUCE || previous == BERRY_SAUCE) return topping == WHIPPED_CREAM ? 4.0f : 0.0f;
    if (previous == WHIPPED_CREAM && topping == CHERRY) return -2.0f;
    return 0.0f;
}

// ---- the cone -----------------------------------------------------------------------------------------------

bool Cone::operator==(const Cone& other) const {
    // Differing type or lengths reject the cone before any element is compared.
    if (m_type != other.m_type || m_scoops.size() != other.m_scoops.size() ||
        m_toppings.size() != other.m_toppings.size())
        return false;
    for (unsigned i = 0; i < m_scoops.size(); ++i)
        if (m_scoops.get(i) != other.m_scoops.get(i)) return false;
    for (unsigned i = 0; i < m_toppings.size(); ++i)
        if (m_toppings.get(i) != other.m_toppings.get(i)) return false;
    return true;
}

bool Cone::isPrefixOf(const Cone& order) const {
    if (m_type != order.m_type) return false;
    // A cone holding more scoops or toppings than the order can never grow into it.
    if (m_scoops.size() > order.m_scoops.size() || m_toppings.size() > order.m_toppings.size()) return false;
    // A topping before the order's last scoop is on spoils the cone.
    if (m_scoops.size() != order.m_scoops.size() && !m_toppings.isEmpty()) return false;
    for (unsigned i = 0; i < m_scoops.size(); ++i)
        if (m_scoops.get(i) != order.m_scoops.get(i)) return false;
    for (unsigned i = 0; i < m_toppings.size(); ++i)
        if (m_toppings.get(i) != order.m_toppings.get(i)) return false;
    return true;
}

// Example: a kid cone with vanilla and chocolate, then fudge sauce and whipped cream. The scoops
// give 4 + 15 = 19. The first topping adds 5 + 15 = 20, making 39, and the whipped cream's step
// adds 4, making 43.
float Cone::height() const {
    float sum = 0.0f;
    Flavor below = NO_FLAVOR;
    for (Flavor flavor : m_scoops) {
        sum += scoopRise(flavor, below, m_type);
        below = flavor;
    }
    if (m_toppings.isEmpty()) return sum;
    sum += 5.0f + toppingRise(m_toppings.get(0), topScoop());
    for (unsigned i = 1; i < m_toppings.size(); ++i) sum += toppingStep(m_toppings.get(i), m_toppings.get(i - 1));
    return sum;
}

math::Rectangle Cone::bounds() const {
    // Example: two scoops give 30 by 70 pixels before conversion to world units.
    const math::Vector2D size = pixelsToWorld(math::Vector2D(30.0f, 15.0f * static_cast<float>(m_scoops.size()) + 40.0f));
    return math::Rectangle(-size.x / 2.0f, -0.5f, size.x, size.y);
}

void Cone::draw(video::Canvas& canvas, bool highlight, bool alert) const {
    static const Color RED(1.0f, 0.0f, 0.0f, 1.0f);
    static const Color YELLOW(1.0f, 1.0f, 0.0f, 1.0f);
    // The silhouette goes first, so the real pictures drawn after it cover all but the grown rim.
    if (highlight) drawPass(canvas, true, alert ? RED : YELLOW);
    drawPass(canvas, false, YELLOW);
}

void Cone::drawPass(video::Canvas& canvas, bool outline, const Color& outlineColor) const {
    // With no database, the pictures are still built from it, and only the front rim's texture
    // swap is skipped.
    KorveldDatabase* database = db();
    // All scoop and topping translations pile up inside this push, so each picture's offset is
    // relative to the one below it.
    canvas.pushMatrix();

    // The cone itself: a bowl stands a little higher, the cones are drawn smaller.
    Billboard2D cone(database, typeName(m_type));
    if (m_type == SUNDAE_BOWL) {
        cone.setPosition(0.0f, 7.0f);
        drawConePicture(canvas, cone, outline, outlineColor);
    } else {
        // Kid cones, and also NO_TYPE, draw at half size; waffles at 0.7.
        const float scale = m_type == WAFFLE ? 0.7f : 0.5f;
        // The scale is popped again so that it does not shrink the scoops stacked afterwards.
        canvas.pushMatrix();
        canvas.scale(scale, scale, 1.0f);
        drawConePicture(canvas, cone, outline, outlineColor);
        canvas.popMatrix();
    }

    Flavor below = NO_FLAVOR;
    for (Flavor flavor : m_scoops) {
        canvas.translateXY(0.0f, scoopRise(flavor, below, m_type));
        Billboard2D scoop(database, scoopBillboardName(flavor));
        scoop.setInitialScale(math::Vector2D(0.5f, 0.5f));
        drawConePicture(canvas, scoop, outline, outlineColor);
        below = flavor;
    }

    // The same 5-unit gap that height() adds before the first topping.
    if (!m_toppings.isEmpty()) canvas.translateXY(0.0f, 5.0f);
    for (unsigned i = 0; i < m_toppings.size(); ++i) {
        const Topping topping = m_toppings.get(i);
        float rise = i == 0 ? toppingRise(topping, topScoop()) : toppingStep(topping, m_toppings.get(i - 1));
        // These extra drawing offsets carry on to every later topping. Example on ice cream: fudge
        // lands 5 + 15 + 1 = 21 above the top scoop, and whipped cream 4 + 8 = 12 above the fudge.
        if (topping == FUDGE_SAUCE || topping == BERRY_SAUCE) rise += 1.0f;
        if (topping == WHIPPED_CREAM) rise += 8.0f;
        if (topping == CHERRY) rise += 13.0f;
        canvas.translateXY(0.0f, rise);
        const Symbol picture = toppingBillboardName(topping);
        // The translation has already been applied, so a topping without a picture still moves the
        // toppings after it.
        if (!picture.text() || !*picture.text()) continue;
        Billboard2D drawn(database, picture);
        if (topping == WHIPPED_CREAM) drawn.setInitialScale(math::Vector2D(0.5f, 0.5f));
        drawConePicture(canvas, drawn, outline, outlineColor);
    }

    // The bowl's front rim over the scoops, never outlined.
    if (m_type == SUNDAE_BOWL) {
        // Popping the stacked translations returns to the cone's origin, so the front rim lines up
        // with the bowl drawn at y = 7.
        canvas.popMatrix();
        canvas.pushMatrix();
        Billboard2D front(database, typeName(SUNDAE_BOWL));
        front.setPosition(0.0f, 7.0f);
        // The same bowl billboard gets the front texture and is drawn three-quarters opaque over
        // the scoops.
        if (database) front.setTexture(database->textureManager()->texture(Symbol(u"sundaeBowlFront")));
        front.setInitialColor(Color(1.0f, 1.0f, 1.0f, 0.75f));
        canvas.drawBillboard2D(front);
    }
    // Balances the outer push, or for bowls the re-push just above.
    canvas.popMatrix();
}

}  // namespace iceCreamParlour
