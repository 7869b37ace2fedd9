/*
 * Builds and draws one serving venue: the base Parlour owns the counter and the stations, and four
 * venues (cart, boat, parlour, resort) supply where things stand and what is drawn. begin creates
 * the counter for the level, opens the venue's backdrop page and builds the stations the inventory
 * stocks; update advances the venue clock, the counter and every station; end closes the backdrop.
 * Stations are kept sorted from highest y to lowest, which both station drawing and hit testing
 * rely on. render walks the venue's list of render steps in order, and createParlour picks the
 * venue by its name.
 */
#include "IceCreamParlour/source/Parlour.h"

#include <cmath>

#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/Cash.h"
#include "IceCreamParlour/source/ConeStation.h"
#include "IceCreamParlour/source/Counter.h"
#include "IceCreamParlour/source/Customer.h"
#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/IceCreamParlourInventory.h"
#include "IceCreamParlour/source/IceCreamParlourLevelDescription.h"
#include "IceCreamParlour/source/IceCreamParlourOptions.h"
#include "IceCreamParlour/source/ParlourView.h"
#include "IceCreamParlour/source/Portable.h"
#include "IceCreamParlour/source/ScooperStation.h"
#include "IceCreamParlour/source/ToppingStation.h"
#include "animation/Skeleton.h"
#include "bang/KorveldDatabase.h"
#include "framework/PageServices.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "framework/VideoServices.h"
#include "minigame/MinigameLevel.h"
#include "sceneItems/Caustics.h"
#include "video/Billboard2D.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace iceCreamParlour {

namespace {

// A window point of the play area (pixels, y up) in world units, now.
math::Vector2D S(float x, float y) { return screenToWorld(math::Vector2D(x, y)); }
// A world point.
math::Vector2D W(float x, float y) { return math::Vector2D(x, y); }
// The position given for a place a venue lacks: venues return it for indices past their tables and
// for stations they have no spot for.
const math::Vector2D ZERO(0.0f, 0.0f);

// The base rule of the exit line: four places climbing from the queue, then a
// line to the left of a fixed point.
math::Vector2D exitLinePlace(unsigned i, const math::Vector2D& queue, float climb, const math::Vector2D& lineStart) {
    // Example with climb 0.75: i = 2 gives the queue point plus (-0.54 - 1.46, 2.5 + 1.5) = (-2.0,
    // 4.0); i = 0 gives (-0.54, 2.5).
    if (i < 4) {
        const float n = static_cast<float>(i);
        return queue + W(-0.54f - 0.73f * n, 2.5f + climb * n);
    }
    // From the fifth place on, each is 2 world units further left of lineStart: i = 4 is lineStart
    // itself, i = 6 is lineStart - (4, 0).
    return lineStart + W(-2.0f * static_cast<float>(i - 4), 0.0f);
}

// Sends a tutorial event to the current engine; with no engine current nothing happens.
void announce(const char16_t* event) {
    if (IceCreamParlour* engine = currentEngine()) engine->tutorialEvent(Symbol(event));
}

}  // namespace

// ---- the base ------------------------------------------------------------------------------------------------

Parlour::Parlour() = default;

// Destroys the counter before the stations, whatever order the members are declared in.
Parlour::~Parlour() {
    m_counter.reset();
    m_stations.clear();
}

// Calling it again replaces the counter and rebuilds every station, since the new counter
// overwrites the old one and buildStations clears the list first.
void Parlour::begin(const LevelDescription& description, const Inventory& inventory) {
    m_counter = std::make_unique<Counter>(*this, description.maxCustomers());
    minigame::openBackdrop(backgroundPage(), u"iceCreamParlour::Parlour::begin");
    // The backdrop's widgets start over with the level (its labels' layout too).
    minigame::restartBackdrop(backgroundPage());
    m_counter->setPosition(W(0.0f, 3.2f));
    // Stations are built after the counter and backdrop; their window-point positions (S) are
    // converted with the view as it stands at this moment.
    buildStations(inventory);
}

void Parlour::end() { minigame::closeBackdrop(backgroundPage()); }

// m_time is the venue clock: animated skeleton steps and the floating ring read it in render.
void Parlour::update(float step) {
    m_time += step;
    if (m_counter) m_counter->update(step);
    for (const std::unique_ptr<Station>& station : m_stations) station->update(step);
}

// The base exit line climbs 0.75 per place and continues left of window point (570, 440); the cart
// uses other numbers and the boat a straight line.
math::Vector2D Parlour::exitQueuePlace(unsigned i, const math::Vector2D& queuePosition) const {
    return exitLinePlace(i, queuePosition, 0.75f, S(570.0f, 440.0f));
}

// A non-negative tableIndex also records the station in the lookup table read by coneStation and
// flavorStation: cones use their type, flavours 3 plus the flavour, the garbage 15.
void Parlour::addStation(std::unique_ptr<Station> station, const math::Vector2D& at, int tableIndex) {
    station->setPosition(at);
    if (tableIndex >= 0) m_stationTable[static_cast<std::size_t>(tableIndex)] = station.get();
    m_stations.push_back(std::move(station));
}

// Clears both the list and the table first, so every build starts from nothing.
void Parlour::buildStations(const Inventory& inventory) {
    m_stations.clear();
    m_stationTable.fill(nullptr);
    // Ice cream stations are placed by build order, not by flavour value: a skipped flavour leaves
    // no gap in the venue's row of positions.
    const unsigned iceCreams = inventory.countIceCreamFlavors();
    unsigned made = 0;
    for (unsigned i = 0; i < inventory.flavorCount(); ++i) {
        const Flavor flavor = inventory.flavor(i);
        if (!isIceCream(flavor)) continue;
        const math::Vector2D at = iceCreamStationPosition(made);
        ++made;
        // made was just incremented, so only the last ice cream station built gets true: with
        // three ice cream flavours, the third one.
        addStation(std::make_unique<IceCreamStation>(flavor, made == iceCreams), at, 3 + flavor);
    }
    // Fish and banana stations use the venue's fixed spots and are built only when stocked.
    if (inventory.hasFlavor(FISH)) addStation(std::make_unique<FishStation>(), fishStationPosition(), 3 + FISH);
    if (inventory.hasFlavor(BANANA)) addStation(std::make_unique<BananaStation>(), bananaStationPosition(), 3 + BANANA);
    for (Cone::Type type : {Cone::KID, Cone::WAFFLE, Cone::SUNDAE_BOWL})
        if (inventory.hasCone(type)) addStation(std::make_unique<ConeStation>(type), coneStationPosition(type), type);
    // The garbage is always built; its kind comes from the venue (the boat a pelican, the resort a
    // dolphin).
    addStation(std::make_unique<Garbage>(garbageKind()), garbagePosition(), 15);
    // The treat station depends on the process option, not on the inventory.
    if (options().includeTreatStation) addStation(std::make_unique<TreatStation>(), W(0.0f, -7.5f));
    if (inventory.hasTopping(CHERRY)) addStation(std::make_unique<CherryStation>(), toppingStationPosition(CHERRY));
    if (inventory.hasTopping(BERRY_SAUCE))
        addStation(std::make_unique<SauceStation>(BERRY_SAUCE), toppingStationPosition(BERRY_SAUCE));
    if (inventory.hasTopping(FUDGE_SAUCE))
        addStation(std::make_unique<SauceStation>(FUDGE_SAUCE), toppingStationPosition(FUDGE_SAUCE));
    if (inventory.hasTopping(WHIPPED_CREAM))
        addStation(std::make_unique<WhippedCreamStation>(), toppingStationPosition(WHIPPED_CREAM));
    // Sorted last, after every station is in, so renderStations and stationAt see the y order.
    sortStations();
}

// An insertion sort by descending y; the strict comparison keeps stations of equal y in the order
// they were added. Example: y values 1, 3, 3, -2 end as 3, 3, 1, -2, with the two 3s in their
// first order.
void Parlour::sortStations() {
    for (std::size_t i = 1; i < m_stations.size(); ++i) {
        std::size_t j = i;
        while (j > 0 && m_stations[j]->position().y > m_stations[j - 1]->position().y) {
            std::swap(m_stations[j], m_stations[j - 1]);
            --j;
        }
    }
}

// Counter entries come first in the shared index, then the parlour's own stations.
unsigned Parlour::stationCount() const {
    return (m_counter ? m_counter->entryCount() : 0u) + static_cast<unsigned>(m_stations.size());
}

// Indices below the counter's entry count go to the counter; the rest are shifted down into the
// station list, and any index past both gives null. Without a counter every index goes to the
// list.
Station* Parlour::station(unsigned i) const {
    const unsigned entries = m_counter ? m_counter->entryCount() : 0u;
    if (i < entries) return m_counter->entryStation(i);
    i -= entries;
    return i < m_stations.size() ? m_stations[i].get() : nullptr;
}

// Tests from the last index down, so a later station in the list (lower y) wins where two overlap
// and counter entries are tried last; each hit test gets the point relative to the station's
// position.
Station* Parlour::stationAt(const math::Vector2D& worldPoint) const {
    for (unsigned i = stationCount(); i-- > 0;) {
        Station* candidate = station(i);
        if (candidate && candidate->hitTest(worldPoint - candidate->position())) return candidate;
    }
    return nullptr;
}

// Null for a type outside the cone range and for a cone the inventory did not stock, since
// buildStations left its slot null.
Station* Parlour::coneStation(Cone::Type type) const {
    return type >= Cone::KID && type <= Cone::SUNDAE_BOWL ? m_stationTable[type] : nullptr;
}

// Flavours from VANILLA to BANANA map to slots 3 onward; a flavour that got no station, or one
// outside the range, gives null.
Station* Parlour::flavorStation(Flavor flavor) const {
    return flavor >= VANILLA && flavor <= BANANA ? m_stationTable[3 + flavor] : nullptr;
}

// These four give null before begin has made a counter.
Customer* Parlour::firstCustomer() const { return m_counter ? m_counter->customerAt(0) : nullptr; }
Customer* Parlour::secondCustomer() const { return m_counter ? m_counter->customerAt(1) : nullptr; }
Cash* Parlour::firstCash() const { return m_counter ? m_counter->cashAt(0) : nullptr; }
Cash* Parlour::secondCash() const { return m_counter ? m_counter->cashAt(1) : nullptr; }

// Without a counter the customer is destroyed here, as the unique pointer goes out of scope.
void Parlour::addCustomer(std::unique_ptr<Customer> customer) {
    if (m_counter) m_counter->addCustomer(std::move(customer));
}

// The kind comes in as an integer and is cast to CustomerKind; without a counter the count is 0.
unsigned Parlour::countKind(std::int32_t kind) const {
    return m_counter ? m_counter->countKind(static_cast<CustomerKind>(kind)) : 0u;
}

// Without a counter the parlour counts as idle.
bool Parlour::isIdle() const { return !m_counter || m_counter->isIdle(); }

// Tells whether a carried item can still serve some customer at the counter.
bool Parlour::isUsefulItem(const Portable& item) const {
    if (item.kind() == Portable::KIND_TREAT) return true;
    // Any item other than a treat needs a cone and a counter to count as useful.
    if (!m_counter || !item.cone()) return false;
    for (unsigned n = 0; n < m_counter->customerCount(); ++n) {
        const Customer& customer = *m_counter->customerAt(n);
        // A customer whose state is WAITING_TO_ORDER or earlier makes any cone useful, as no order
        // is compared.
        if (customer.state() <= Customer::WAITING_TO_ORDER) return true;
        // A customer waiting for its order makes the item useful only when the item's cone is a
        // prefix of the ordered cone.
        if (customer.state() == Customer::WAITING_FOR_ORDER && item.cone()->isPrefixOf(*customer.order().cone()))
            return true;
    }
    return false;
}

// Because the stations are sorted by descending y, the avatar is drawn just before the first
// station below it. Example: stations at y 3, 1 and -2 with the avatar at 0 draw as 3, 1, avatar,
// -2; with no station below, the avatar comes last.
void Parlour::renderStations(video::Canvas& canvas, Avatar& avatar) {
    bool avatarDrawn = false;
    for (const std::unique_ptr<Station>& station : m_stations) {
        if (!avatarDrawn && station->position().y < avatar.position().y) {
            avatar.render(canvas);
            avatarDrawn = true;
        }
        station->render(canvas);
    }
    if (!avatarDrawn) avatar.render(canvas);
}

namespace {

// A name with no skeleton draws nothing; otherwise the skeleton is posed at the given time and
// drawn translated to the point.
void renderPeekingSkeleton(video::Canvas& canvas, const math::Vector2D& at, Symbol name, float time) {
    animation::Skeleton* skeleton = parlourSkeleton(name);
    if (!skeleton) return;
    skeleton->pose(time);
    canvas.pushMatrix();
    canvas.translateXY(at.x, at.y);
    skeleton->render(canvas);
    canvas.popMatrix();
}

}  // namespace

// Both peeking layers use the venue's peekingPosition and the customer's time in its current
// state, so the two animations stay in step.
void Parlour::renderPeekingBackground(video::Canvas& canvas, Customer& customer) {
    renderPeekingSkeleton(canvas, peekingPosition(), customer.definition().peekingBackgroundSkeleton(),
                          customer.stateTime());
}

void Parlour::renderPeekingForeground(video::Canvas& canvas, Customer& customer) {
    renderPeekingSkeleton(canvas, peekingPosition(), customer.definition().peekingForegroundSkeleton(),
                          customer.stateTime());
}

// Steps are drawn in list order, so each venue's list sets what lies over what; the avatar and
// stations go in at the STATIONS step.
void Parlour::render(video::Canvas& canvas, Avatar& avatar, Customer* peeking) {
    KorveldDatabase* database = db();
    for (const RenderStep& step : renderSteps()) {
        switch (step.kind) {
            case RenderStep::SKELETON: {
                animation::Skeleton* skeleton = parlourSkeleton(Symbol(step.name));
                if (!skeleton) break;
                // Animated steps play at the venue clock plus their own offset (the boat's two
                // tree skeletons differ by 1.5); other skeletons are held at pose 0.
                skeleton->pose(step.animated ? m_time + step.time : 0.0f);
                canvas.pushMatrix();
                canvas.translateXY(step.x, step.y);
                // Scale and rotation are applied only when they differ from 1 and 0; the rotation
                // is about the negative z axis.
                if (step.scale != 1.0f) canvas.scale(step.scale, step.scale, 1.0f);
                if (step.rotation != 0.0f) canvas.rotate(step.rotation, 0.0f, 0.0f, -1.0f);
                skeleton->render(canvas);
                canvas.popMatrix();
                break;
            }
            case RenderStep::BILLBOARD: {
                // The billboard is built by name each time the step is drawn.
                Billboard2D picture(database, Symbol(step.name));
                picture.setPosition(step.x, step.y);
                canvas.drawBillboard2D(picture);
                break;
            }
            // The boat and the resort override renderCaustics with their water light.
            case RenderStep::CAUSTICS: renderCaustics(canvas); break;
            case RenderStep::PEEK_BACK:
                // The peek steps are skipped when no customer is peeking.
                if (peeking) renderPeekingBackground(canvas, *peeking);
                break;
            case RenderStep::PEEK_FRONT:
                if (peeking) renderPeekingForeground(canvas, *peeking);
                break;
            case RenderStep::COUNTER_BACK:
                if (m_counter) m_counter->renderBack(canvas);
                break;
            case RenderStep::COUNTER_OVERLAY:
                if (m_counter) m_counter->renderOverlay(canvas);
                break;
            case RenderStep::COUNTER_FRONT:
                if (m_counter) m_counter->renderFront(canvas);
                break;
            case RenderStep::STATIONS: renderStations(canvas, avatar); break;
            // The whole ring bobs by (2 cos 0.75t, sin 1.5t) around window point (66, 318); the
            // shadow is drawn before the rotation by sin t, so only the ring, offset by (-11, 28),
            // rocks.
            case RenderStep::FLOATING_RING: {
                const float t = m_time;
                canvas.pushMatrix();
                canvas.translateXY(2.0f * std::cos(0.75f * t), std::sin(1.5f * t));
                canvas.translateXY(66.0f, 318.0f);
                canvas.drawBillboard2D(Billboard2D(database, Symbol(u"floatyShadow")));
                canvas.rotate(std::sin(t), 0.0f, 0.0f, 1.0f);
                canvas.translateXY(-11.0f, 28.0f);
                canvas.drawBillboard2D(Billboard2D(database, Symbol(u"floatyYellow")));
                canvas.popMatrix();
                break;
            }
        }
    }
}

// ---- the venues ----------------------------------------------------------------------------------------------

namespace {

using Step = Parlour::RenderStep;

// These builders fill the kind, name and position; the remaining fields keep their defaults.
// animatedStep adds the animated flag and a time offset.
Step skeletonStep(const char16_t* name, float x, float y) { return Step{Step::SKELETON, name, x, y}; }
Step animatedStep(const char16_t* name, float x, float y, float time) {
    return Step{Step::SKELETON, name, x, y, true, time};
}
Step billboardStep(const char16_t* name, float x, float y) { return Step{Step::BILLBOARD, name, x, y}; }
// Makes a step of a fixed kind that needs no name or position.
Step step(Step::Kind kind) { return Step{kind}; }

// A venue on the water: a camera looking down on it for the caustics.
class WaterLight {
public:
    // The camera is the same for both water venues; only the caustics plane's height differs (23
    // for the boat, 10 for the resort).
    explicit WaterLight(float height) {
        m_camera.setPosition(math::Vector3D(0.0f, 10.25f, 13.8f));
        m_camera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), 42.5f);
        m_caustics.setPosition(math::Vector3D(0.0f, 0.0f, height));
        m_caustics.setColorMid(Color(1.0f, 1.0f, 1.0f, 0.25f));
        m_caustics.setSpeed(0.6f);
        m_caustics.setScale(math::Vector3D(16.0f, 1.0f, 16.0f));
        m_caustics.setMidPercent(0.25f);
        m_caustics.setTiles(math::Vector2D(8.0f, 8.0f));
    }
    void advance(float step) { m_caustics.advance(step); }
    // The camera is applied only around the caustics; afterwards the matrices are reset and the 2D
    // projection is rebuilt for the window size, so the later 2D steps draw as before.
    void render(video::Canvas& canvas) {
        m_camera.apply(canvas);
        m_caustics.render3D(canvas, Symbol::empty());
        m_camera.unapply(canvas);
        canvas.resetMatrices();
        canvas.setupProjection2DForSize(framework::videoServices().windowSize());
    }
    const video::Caustics& caustics() const { return m_caustics; }

private:
    video::Camera m_camera;
    video::Caustics m_caustics;
};

// The cart has no update override, so it announces no tutorial event, and it keeps the base
// garbage kind.
class ParlourCart : public Parlour {
public:
    Symbol name() const override { return Symbol(u"cart"); }
    math::Vector2D peekingPosition() const override { return W(130.0f, 320.0f); }
    Symbol counterOverlaySkeleton() const override { return Symbol(u"counterCart"); }
    math::Vector2D counterOverlayPoint() const override { return W(432.0f, 300.0f); }
    // Three places at the counter; any further index gets ZERO.
    math::Vector2D counterPlace(unsigned i) const override {
        static const float X[3] = {509.0f, 434.0f, 355.0f};
        return i < 3 ? S(X[i], 365.0f) : ZERO;
    }
    math::Vector2D exitQueuePosition() const override { return S(748.0f, 283.0f); }
    math::Vector2D exitQueuePlace(unsigned i, const math::Vector2D& queue) const override {
        return exitLinePlace(i, queue, 0.65f, S(570.0f, 400.0f));
    }
    float exitWalkLimit() const override { return 650.0f; }
    math::Vector2D outragedExit() const override { return S(1000.0f, 390.0f); }
    Symbol backgroundPage() const override { return Symbol(u"backgroundIceCreamCart"); }
    math::Vector2D coneStationPosition(Cone::Type type) const override {
        return type == Cone::KID ? S(603.0f, 300.0f) : S(655.0f, 250.0f);
    }
    // Only two ice cream spots; a third station would be placed at ZERO.
    math::Vector2D iceCreamStationPosition(unsigned i) const override {
        return i == 0 ? S(392.0f, 145.0f) : i == 1 ? S(287.0f, 145.0f) : ZERO;
    }
    // The cart has no spot for banana or topping stations and answers ZERO.
    math::Vector2D bananaStationPosition() const override { return ZERO; }
    math::Vector2D fishStationPosition() const override { return S(157.0f, 145.0f); }
    math::Vector2D toppingStationPosition(Topping) const override { return ZERO; }
    math::Vector2D garbagePosition() const override { return W(12.5f, -5.0f); }

protected:
    // Built once on first use and shared by every cart.
    const std::vector<RenderStep>& renderSteps() const override {
        static const std::vector<RenderStep> steps = {
            skeletonStep(u"cartParasol", 570, 420),  skeletonStep(u"tippingPost", 750, 125),
            step(Step::COUNTER_BACK),                step(Step::COUNTER_OVERLAY),
            step(Step::COUNTER_FRONT),               step(Step::PEEK_BACK),
            skeletonStep(u"cartFoliageLeft", 0, 600), step(Step::PEEK_FRONT),
            billboardStep(u"ricketyFence", 800, 120), skeletonStep(u"iceCreamCartBack", 300, 0),
            billboardStep(u"barrelInSand", 607, 220), billboardStep(u"barrelInSand", 657, 170),
            step(Step::STATIONS),                    skeletonStep(u"iceCreamCartFront", 300, 0),
        };
        return steps;
    }
};

class ParlourBoat : public Parlour {
public:
    ParlourBoat() : m_water(23.0f) {}
    Symbol name() const override { return Symbol(u"boat"); }
    void update(float step) override {
        Parlour::update(step);
        m_water.advance(step);
        // Announced on every update.
        announce(u"introBoat");
    }
    math::Vector2D peekingPosition() const override { return W(0.0f, 350.0f); }
    Symbol counterOverlaySkeleton() const override { return Symbol(u"boatCustomerOverlay"); }
    math::Vector2D counterOverlayPoint() const override { return W(404.0f, 419.0f); }
    // Places 0 and 1 stand 100 window pixels apart from x 506 at y 425; places 2 and 3 have their
    // own points; from place 4 the formula resumes, so place 4 is at x 106.
    math::Vector2D counterPlace(unsigned i) const override {
        if (i == 2) return S(306.0f, 421.0f);
        if (i == 3) return S(206.0f, 413.0f);
        return S(506.0f - 100.0f * static_cast<float>(i), 425.0f);
    }
    math::Vector2D exitQueuePosition() const override { return S(575.0f, 420.0f); }
    // Ignores the queue position: a straight line from window point (540, 450), each place 2 world
    // units further left.
    math::Vector2D exitQueuePlace(unsigned i, const math::Vector2D&) const override {
        return S(540.0f, 450.0f) + W(-2.0f * static_cast<float>(i), 0.0f);
    }
    float exitWalkLimit() const override { return -1000.0f; }
    math::Vector2D outragedExit() const override { return S(1000.0f, 440.0f); }
    Symbol backgroundPage() const override { return Symbol(u"backgroundIceCreamBoat"); }
    math::Vector2D coneStationPosition(Cone::Type type) const override {
        return type == Cone::KID ? S(627.0f, 363.0f) : S(668.0f, 324.0f);
    }
    math::Vector2D iceCreamStationPosition(unsigned i) const override {
        static const float X[3] = {584.0f, 491.0f, 404.0f};
        return i < 3 ? S(X[i], 191.0f) : ZERO;
    }
    math::Vector2D bananaStationPosition() const override { return S(167.0f, 247.0f); }
    math::Vector2D fishStationPosition() const override { return S(271.0f, 215.0f); }
    math::Vector2D toppingStationPosition(Topping topping) const override {
        // Both sauces and the cherry share one spot; the whipped cream has its own.
        if (topping == FUDGE_SAUCE || topping == BERRY_SAUCE || topping == CHERRY) return S(54.0f, 330.0f);
        return topping == WHIPPED_CREAM ? S(35.0f, 265.0f) : ZERO;
    }
    math::Vector2D garbagePosition() const override { return W(12.5f, -7.0f); }
    Garbage::Kind garbageKind() const override { return Garbage::PELICAN; }

protected:
    const std::vector<RenderStep>& renderSteps() const override {
        static const std::vector<RenderStep> steps = {
            step(Step::CAUSTICS),
            animatedStep(u"parlourBoatTrees1", 26, 400, 1.5f),
            animatedStep(u"parlourBoatTrees", 26, 400, 0.0f),
            step(Step::PEEK_BACK),
            step(Step::COUNTER_BACK),
            step(Step::COUNTER_OVERLAY),
            step(Step::COUNTER_FRONT),
            step(Step::PEEK_FRONT),
            skeletonStep(u"boatBanner", 720, 601),
            skeletonStep(u"boatFreezerBack", 489, 187),
            billboardStep(u"barrel", 270, 119),
            billboardStep(u"barrel", 160, 153),
            step(Step::STATIONS),
            skeletonStep(u"boatFreezerFront", 351, 163),
        };
        return steps;
    }
    void renderCaustics(video::Canvas& canvas) override { m_water.render(canvas); }

private:
    WaterLight m_water;
};

// The indoor parlour keeps the base exit line and garbage kind.
class ParlourParlour : public Parlour {
public:
    Symbol name() const override { return Symbol(u"parlour"); }
    void update(float step) override {
        Parlour::update(step);
        announce(u"introParlour");
    }
    math::Vector2D peekingPosition() const override { return W(53.0f, 350.0f); }
    Symbol counterOverlaySkeleton() const override { return Symbol(u"parlourCustomerOverlay"); }
    math::Vector2D counterOverlayPoint() const override { return W(400.0f, 348.0f); }
    // Unbounded: each place sits 2.4 world units further left of window point (596, 437), so place
    // 2 is 4.8 units left.
    math::Vector2D counterPlace(unsigned i) const override {
        return S(596.0f, 437.0f) + W(-2.4f * static_cast<float>(i), 0.0f);
    }
    math::Vector2D exitQueuePosition() const override { return S(765.0f, 300.0f); }
    math::Vector2D outragedExit() const override { return S(1000.0f, 440.0f); }
    Symbol backgroundPage() const override { return Symbol(u"backgroundIceCreamParlour"); }
    // Cone spots are given in world units here, not as window points.
    math::Vector2D coneStationPosition(Cone::Type type) const override {
        return type == Cone::KID ? W(8.7f, 1.2f) : type == Cone::WAFFLE ? W(7.34f, 2.4f) : W(9.9f, -0.7f);
    }
    math::Vector2D iceCreamStationPosition(unsigned i) const override {
        // Unbounded like the counter places: 2.25 world units further left per station.
        return S(594.0f, 136.0f) + W(-2.25f * static_cast<float>(i), 0.0f);
    }
    math::Vector2D bananaStationPosition() const override { return W(-9.0f, -5.0f); }
    math::Vector2D fishStationPosition() const override { return W(-6.0f, -5.0f); }
    math::Vector2D toppingStationPosition(Topping topping) const override {
        if (topping == FUDGE_SAUCE || topping == BERRY_SAUCE) return W(-7.8f, 1.0f);
        if (topping == WHIPPED_CREAM) return W(-9.5f, -0.9f);
        return topping == CHERRY ? W(-6.0f, 2.4f) : ZERO;
    }
    math::Vector2D garbagePosition() const override { return W(12.5f, -5.0f); }

protected:
    const std::vector<RenderStep>& renderSteps() const override {
        static const std::vector<RenderStep> steps = {
            step(Step::PEEK_BACK),
            step(Step::COUNTER_BACK),
            step(Step::COUNTER_OVERLAY),
            step(Step::PEEK_FRONT),
            animatedStep(u"parlourHangingLanterns", 400, 300, 0.0f),
            step(Step::COUNTER_FRONT),
            step(Step::STATIONS),
            skeletonStep(u"parlourFreezerFront", 454, 66),
        };
        return steps;
    }
};

// The resort is the only venue whose steps include the floating ring.
class ParlourResort : public Parlour {
public:
    ParlourResort() : m_water(10.0f) {}
    Symbol name() const override { return Symbol(u"resort"); }
    void update(float step) override {
        Parlour::update(step);
        m_water.advance(step);
        announce(u"introResort");
    }
    math::Vector2D peekingPosition() const override { return W(0.0f, 360.0f); }
    Symbol counterOverlaySkeleton() const override { return Symbol(u"resortCounterBack"); }
    math::Vector2D counterOverlayPoint() const override { return W(398.0f, 280.0f); }
    // Five places, each with its own height; any further index gets ZERO.
    math::Vector2D counterPlace(unsigned i) const override {
        static const float X[5] = {592.0f, 515.0f, 438.0f, 358.0f, 285.0f};
        static const float Y[5] = {427.0f, 442.0f, 450.0f, 451.0f, 442.0f};
        return i < 5 ? S(X[i], Y[i]) : ZERO;
    }
    math::Vector2D exitQueuePosition() const override { return S(729.0f, 360.0f); }
    math::Vector2D outragedExit() const override { return S(1000.0f, 440.0f); }
    Symbol backgroundPage() const override { return Symbol(u"backgroundIceCreamResort"); }
    math::Vector2D coneStationPosition(Cone::Type type) const override {
        return type == Cone::KID ? S(625.0f, 362.0f) : type == Cone::WAFFLE ? S(676.0f, 334.0f) : S(741.0f, 305.0f);
    }
    // Five ice cream spots; a sixth station would go to ZERO.
    math::Vector2D iceCreamStationPosition(unsigned i) const override {
        static const float X[5] = {651.0f, 573.0f, 506.0f, 436.0f, 359.0f};
        static const float Y[5] = {156.0f, 147.0f, 125.0f, 107.0f, 110.0f};
        return i < 5 ? S(X[i], Y[i]) : ZERO;
    }
    math::Vector2D bananaStationPosition() const override { return S(157.0f, 167.0f); }
    math::Vector2D fishStationPosition() const override { return S(255.0f, 143.0f); }
    math::Vector2D toppingStationPosition(Topping topping) const override {
        if (topping == FUDGE_SAUCE || topping == BERRY_SAUCE) return W(-8.5f, 0.3f);
        if (topping == WHIPPED_CREAM) return W(-11.0f, -1.4f);
        return topping == CHERRY ? W(-5.2f, 2.8f) : ZERO;
    }
    math::Vector2D garbagePosition() const override { return W(12.5f, -7.0f); }
    Garbage::Kind garbageKind() const override { return Garbage::DOLPHIN; }

protected:
    const std::vector<RenderStep>& renderSteps() const override {
        static const std::vector<RenderStep> steps = {
            step(Step::CAUSTICS),
            step(Step::PEEK_BACK),
            step(Step::PEEK_FRONT),
            Step{Step::SKELETON, u"umbrellaNear", 256, 407, false, 0.0f, 0.75f, 20.0f},
            step(Step::COUNTER_BACK),
            step(Step::FLOATING_RING),
            step(Step::COUNTER_OVERLAY),
            step(Step::COUNTER_FRONT),
            Step{Step::SKELETON, u"umbrellaNear", 190, 400, false, 0.0f, 1.0f, -10.0f},
            skeletonStep(u"resortCounterFront", 401, 110),
            step(Step::STATIONS),
            skeletonStep(u"resortFreezerFront", 507, 95),
        };
        return steps;
    }
    void renderCaustics(video::Canvas& canvas) override { m_water.render(canvas); }

private:
    WaterLight m_water;
};

}  // namespace

// Any name other than the four venues gives null, so the caller has to check the result.
std::unique_ptr<Parlour> createParlour(Symbol venue) {
    if (venue == Symbol(u"cart")) return std::make_unique<ParlourCart>();
    if (venue == Symbol(u"boat")) return std::make_unique<ParlourBoat>();
    if (venue == Symbol(u"parlour")) return std::make_unique<ParlourParlour>();
    if (venue == Symbol(u"resort")) return std::make_unique<ParlourResort>();
    return nullptr;
}

}  // namespace iceCreamParlour
