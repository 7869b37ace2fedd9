/*
 * Builds a customer kind's definition from a script dictionary, draws a customer's random order,
 * and runs the customer through its states as a counter station. update drains patience while it
 * waits to order or for its order and reveals the order item by item. A served customer turns PAID
 * after EATING_TIME seconds. interact advances the state, takes the right cone or a treat, or
 * flags a wrong cone. Patience against the state's full patience gives the stars, which choose the
 * mood picture and feed the tip script, and drawing is split so entering and outraged bodies can
 * be drawn apart from the overlays.
 */
#include "IceCreamParlour/source/Customer.h"

#include <cmath>
#include <utility>

#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/Cash.h"
#include "IceCreamParlour/source/Cone.h"
#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/IceCreamParlourInventory.h"
#include "IceCreamParlour/source/IceCreamParlourLevelDescription.h"
#include "IceCreamParlour/source/IceCreamParlourLevel.h"
#include "IceCreamParlour/source/ParlourView.h"
#include "IceCreamParlour/source/Portable.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "audio/Player.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "math/Random.h"
#include "misc/Log.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace iceCreamParlour {

namespace {

const char16_t* const CUSTOMER_READER = u"iceCreamParlour::CustomerDefinition";

// Order items are revealed one every 0.3 seconds.
constexpr float REVEAL_STEP = 0.3f;
// Seconds a served customer eats before it pays.
constexpr float EATING_TIME = 4.0f;
// Seconds the order flashes after a wrong cone.
constexpr float WRONG_ORDER_FLASH = 1.0f;
// Draws of a scoop before the first acceptable flavour is taken as it is.
constexpr unsigned SCOOP_DRAW_LIMIT = 1000;

// A function-local static, so the listener exists before first use; while setSoundListener has set
// it, sounds go to it at volume 1 instead of the audio player.
Customer::SoundListener& soundListener() {
    static Customer::SoundListener listener;
    return listener;
}

void playCustomerSound(Symbol name, bool withPitch, float pitch) {
    if (soundListener()) {
        soundListener()(name, 1.0f, pitch);
        return;
    }
    audio::Player* player = audio::Player::instance();
    // Only the pitched overload receives the pitch; with withPitch false the pitch argument is
    // ignored on the player path.
    if (withPitch)
        player->playSound(Database::defaultDatabase(), name, false, 1.0f, 0.0f, pitch, 0);
    else
        player->playSound(Database::defaultDatabase(), name, 0);
}

// Whether a scoop of the flavour may go on the order.
bool acceptableScoop(Flavor flavor, bool monkey, Flavor previous, const Inventory& inventory) {
    // A monkey is never given fish; any flavour must be in stock and differ from the previous
    // scoop, so no two neighbouring scoops match.
    if (monkey && flavor == FISH) return false;
    return inventory.hasFlavor(flavor) && flavor != previous;
}

// The flavour drawn for a scoop; NO_FLAVOR when none would do.
Flavor drawScoop(bool monkey, bool first, Flavor previous, const Inventory& inventory) {
    // A monkey's first scoop is banana whatever is drawn.
    const auto candidate = [&](int drawn) { return monkey && first ? BANANA : static_cast<Flavor>(drawn); };
    // The fallback is the first acceptable flavour in enum order from VANILLA to BANANA; with none
    // the scoop is NO_FLAVOR and no random draw is tried.
    Flavor fallback = NO_FLAVOR;
    for (int f = VANILLA; f <= BANANA && fallback == NO_FLAVOR; ++f)
        if (acceptableScoop(candidate(f), monkey, previous, inventory)) fallback = candidate(f);
    if (fallback == NO_FLAVOR) return NO_FLAVOR;
    // Up to SCOOP_DRAW_LIMIT random draws are tried, and the fallback is used only if all fail;
    // for a monkey's first scoop every candidate is BANANA, so it is banana or NO_FLAVOR.
    for (unsigned draw = 0; draw < SCOOP_DRAW_LIMIT; ++draw) {
        const Flavor flavor = candidate(math::randomInt(VANILLA, BANANA));
        if (acceptableScoop(flavor, monkey, previous, inventory)) return flavor;
    }
    return fallback;
}

// "Normal", "Granny", "Mafia", "Monkey" in mood names; null for kinds without moods.
const char16_t* moodKindName(CustomerKind kind) {
    switch (kind) {
        case CUSTOMER_NORMAL: return u"Normal";
        case CUSTOMER_GRANNY: return u"Granny";
        case CUSTOMER_MAFIA: return u"Mafia";
        case CUSTOMER_MONKEY: return u"Monkey";
        default: return nullptr;
    }
}

}  // namespace

// ---- the definition ------------------------------------------------------------------------------------------

CustomerDefinition::CustomerDefinition(const bang::Dictionary& dictionary) {
    static const Symbol NAME(u"name");
    static const Symbol BUBBLE_TRAIL_OFFSET(u"bubbleTrailOffset");
    static const Symbol CONE_OFFSET_SATISFIED(u"coneOffsetSatisfied");
    static const Symbol CONE_OFFSET_GONE(u"coneOffsetGone");
    static const Symbol ENTERING_SKELETON(u"enteringSkeleton");
    static const Symbol LICKING_SKELETON(u"lickingSkeleton");
    static const Symbol LEAVING_SKELETON(u"leavingSkeleton");
    static const Symbol TIPPING_SKELETON(u"tippingSkeleton");
    static const Symbol OUTRAGED_SKELETON(u"outragedSkeleton");
    static const Symbol PEEKING_BACKGROUND_SKELETON(u"peekingBackgroundSkeleton");
    static const Symbol PEEKING_FOREGROUND_SKELETON(u"peekingForegroundSkeleton");
    static const Symbol TIME_TO_TAKE_ORDER(u"timeToTakeOrder");
    static const Symbol TIME_TO_RECEIVE_ORDER(u"timeToReceiveOrder");
    static const Symbol SCOOP_COUNT_PREFERENCES(u"scoopCountPreferences");
    static const Symbol TIP(u"tip");

    // The kind is derived from the name as soon as it is read, so the name alone decides the kind.
    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_name, CUSTOMER_READER);
    m_kind = customerKindFromName(m_name);
    bang::lookup(dictionary, BUBBLE_TRAIL_OFFSET, bang::TYPE_ARRAY, m_bubbleTrailOffset, CUSTOMER_READER);
    bang::lookup(dictionary, CONE_OFFSET_SATISFIED, bang::TYPE_ARRAY, m_coneOffsetSatisfied, CUSTOMER_READER);
    bang::lookup(dictionary, CONE_OFFSET_GONE, bang::TYPE_ARRAY, m_coneOffsetGone, CUSTOMER_READER);
    const std::pair<Symbol, Symbol*> skeletons[] = {
        {ENTERING_SKELETON, &m_enteringSkeleton},
        {LICKING_SKELETON, &m_lickingSkeleton},
        {LEAVING_SKELETON, &m_leavingSkeleton},
        {TIPPING_SKELETON, &m_tippingSkeleton},
        {OUTRAGED_SKELETON, &m_outragedSkeleton},
        {PEEKING_BACKGROUND_SKELETON, &m_peekingBackgroundSkeleton},
        {PEEKING_FOREGROUND_SKELETON, &m_peekingForegroundSkeleton},
    };
    for (const auto& [key, field] : skeletons) bang::lookup(dictionary, key, bang::TYPE_SYMBOL, *field, CUSTOMER_READER);
    bang::lookup(dictionary, TIME_TO_TAKE_ORDER, bang::TYPE_NUM, m_timeToTakeOrder, CUSTOMER_READER);
    bang::lookup(dictionary, TIME_TO_RECEIVE_ORDER, bang::TYPE_NUM, m_timeToReceiveOrder, CUSTOMER_READER);

    if (const bang::Token* weights = bang::lookupValue(dictionary, SCOOP_COUNT_PREFERENCES, bang::TYPE_ARRAY,
                                                       CUSTOMER_READER)) {
        const bang::Array& array = weights->array();
        // Weight i goes to a count of i + 1 scoops: [0.5, 2, "x"] weighs one scoop 0.5, two scoops
        // 2 and three scoops not at all.
        for (unsigned i = 0; i < array.size(); ++i) {
            const bang::Token& weight = array.get(i);
            // Only numbers weigh; a weight that is no finite number counts as none.
            if (weight.type() == bang::TYPE_NUM && std::isfinite(weight.number()))
                m_scoopCountPreferences.addWeight(i + 1, weight.number());
        }
    }

    // The tip procedure is kept as the raw array and run later by tip(); without it a report is
    // logged and m_hasTip is not set.
    const bang::Token* tip = dictionary.lookup(TIP);
    if (tip && tip->type() == bang::TYPE_ARRAY) {
        m_tip = tip->array();
        m_hasTip = true;
    } else {
        logReport(String(u"iceCreamParlour::CustomerDefinition: the customer definition '") +
                  m_name.toNonNullString() + String(u"' has no \"tip\" procedure; the kind cannot come"));
    }
}

// ---- the order -----------------------------------------------------------------------------------------------

std::unique_ptr<Cone> makeOrder(const CustomerDefinition& definition, const LevelDescription& description,
                                const Inventory& inventory) {
    const bool monkey = definition.kind() == CUSTOMER_MONKEY;
    // A monkey always orders a sundae bowl; others get a random cone type from the inventory.
    auto order = std::make_unique<Cone>(monkey ? Cone::SUNDAE_BOWL : inventory.randomCone());

    const auto& preferences = definition.scoopCountPreferences();
    // No preferences mean one scoop; the count is capped at the level's maxScoops, and the loop
    // stops early when drawScoop finds no flavour, so an order can hold fewer scoops than chosen.
    std::uint32_t scoops = preferences.empty() ? 1u : preferences.choose();
    if (scoops > description.maxScoops()) scoops = description.maxScoops();
    Flavor previous = NO_FLAVOR;
    for (std::uint32_t i = 0; i < scoops; ++i) {
        const Flavor flavor = drawScoop(monkey, i == 0, previous, inventory);
        if (flavor == NO_FLAVOR) break;
        order->addScoop(flavor);
        previous = flavor;
    }
    // An order with no scoops gets no toppings.
    if (order->scoopCount() == 0) return order;

    Topping last = NONE;
    for (int t = FUDGE_SAUCE; t <= CHERRY; ++t) {
        const auto topping = static_cast<Topping>(t);
        // Each topping is tried once in enum order from FUDGE_SAUCE to CHERRY with about a 30%
        // chance, a draw above 0.7, and is added only if it may follow the last one added and is
        // in stock.
        if (math::randomFloat(0.0f, 1.0f) > 0.7f && toppingCanFollow(last, topping) && inventory.hasTopping(topping)) {
            order->addTopping(topping);
            last = topping;
        }
    }
    return order;
}

// ---- the customer --------------------------------------------------------------------------------------------

Customer::Customer(const CustomerDefinition& definition, const LevelDescription& description,
                   const Inventory& inventory)
    : Customer(definition, makeOrder(definition, description, inventory)) {}

// A null order is replaced by an empty Cone; patience starts at timeToTakeOrder, and the first
// mood-frame flip comes after a random 1 to 6 seconds.
Customer::Customer(const CustomerDefinition& definition, std::unique_ptr<Cone> order)
    : m_definition(definition),
      m_order(std::make_unique<Portable>(order ? std::move(order) : std::make_unique<Cone>())),
      m_patience(definition.timeToTakeOrder()),
      m_frameTime(math::randomFloat(1.0f, 6.0f)) {
    // The hit bounds are a 2 by 2 square centred on the position.
    setBounds(math::Rectangle(-1.0f, -1.0f, 2.0f, 2.0f));
    setStandOffset(math::Vector2D(0.0f, -2.0f));
}

Customer::~Customer() = default;

void Customer::setSoundListener(SoundListener listener) { soundListener() = std::move(listener); }

unsigned Customer::itemCount() const { return m_order->cone()->scoopCount() + m_order->cone()->toppingCount(); }

// Waiting to order uses timeToTakeOrder; states from WAITING_FOR_ORDER to OUTRAGED get
// timeToReceiveOrder per item, so 5 s with 2 scoops and a topping gives 15 s; other states get 0.
float Customer::fullPatience() const {
    if (m_state == WAITING_TO_ORDER) return m_definition.timeToTakeOrder();
    if (m_state >= WAITING_FOR_ORDER && m_state <= OUTRAGED)
        return m_definition.timeToReceiveOrder() * static_cast<float>(itemCount());
    return 0.0f;
}

float Customer::patienceFraction() const {
    const float full = fullPatience();
    // A full patience of 0 or NaN gives 0, and a negative or non-finite fraction is held at 0.
    if (!(full > 0.0f)) return 0.0f;
    const float fraction = m_patience / full;
    return std::isfinite(fraction) && fraction > 0.0f ? fraction : 0.0f;
}

unsigned Customer::stars() const {
    // Stars are quarters of patience rounded up and capped at 4: a fraction of 0.6 gives ceil(2.4)
    // = 3, 0.01 gives 1, and 0 gives 0.
    const float quarters = std::ceil(4.0f * patienceFraction());
    return quarters >= 4.0f ? 4u : static_cast<unsigned>(quarters);
}

// Ten per item: two scoops and a topping cost 30.
std::uint32_t Customer::price() const { return 10u * itemCount(); }

std::uint32_t Customer::tip() const {
    static const Symbol CUSTOMER_TIP(u"customerTip");
    IceCreamParlour* engine = currentEngine();
    if (!engine || !m_definition.isValid()) return 0;
    bang::ScriptManager& scripts = engine->scriptManager();
    // The tip script gets the price, then the patience fraction, and runs to completion within
    // this call.
    bang::Interpreter* process = scripts.spawn(CUSTOMER_TIP, m_definition.tip());
    process->push(bang::Token(static_cast<float>(price())));
    process->push(bang::Token(patienceFraction()));
    const bang::Token coins = scripts.runToCompletion(process);
    // Only a number counts: NaN and below 0 give no coin, beyond the most the most.
    if (coins.type() != bang::TYPE_NUM || !(coins.number() >= 0.0f)) return 0;
    // A result above MAX_TIP_COINS is capped and reported only once per customer, because
    // m_tipCapTold stays set.
    if (coins.number() > static_cast<float>(MAX_TIP_COINS)) {
        if (!m_tipCapTold)
            logReportf(u"iceCreamParlour::Customer::tip: the tip rule of the customer '%s' gives %g coins; "
                       u"it tips %u",
                       m_definition.name().toNonNullString().text(), static_cast<double>(coins.number()),
                       static_cast<unsigned>(MAX_TIP_COINS));
        m_tipCapTold = true;
        return MAX_TIP_COINS;
    }
    // The count is truncated: 3.7 coins tip 3.
    return static_cast<std::uint32_t>(coins.number());
}

std::unique_ptr<Cash> Customer::makeCash() const { return std::make_unique<Cash>(price()); }

void Customer::setState(State state) {
    static const Symbol OOPS(u"oops");
    // Setting the current state again changes nothing, so the clocks and patience keep running.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    m_poseTime = 0.0f;
    // m_state is already the new state, so fullPatience is the new state's: each waiting state
    // starts full, and SERVED adds a quarter of its full patience without going past it.
    if (state == WAITING_TO_ORDER || state == WAITING_FOR_ORDER) m_patience = fullPatience();
    if (state == SERVED) m_patience = std::min(m_patience + 0.25f * fullPatience(), fullPatience());
    if (state == OUTRAGED) playCustomerSound(OOPS, false, 1.0f);
}

bool Customer::isTutorial() const {
    IceCreamParlour* engine = currentEngine();
    Level* level = engine ? engine->normalLevel() : nullptr;
    return level && level->isTutorial();
}

void Customer::update(float step) {
    m_stateTime += step;
    m_poseTime += step;
    // The wrong-order flash counts down to 0 and never below.
    if (m_wrongOrderTime > 0.0f) m_wrongOrderTime = std::max(0.0f, m_wrongOrderTime - step);
    if (m_state == WAITING_TO_ORDER) {
        tickPatience(step);
    } else if (m_state == WAITING_FOR_ORDER) {
        tickPatience(step);
        revealStep(step);
    } else if (m_state == SERVED && m_stateTime > EATING_TIME) {
        setState(PAID);
    }
    m_frameTime -= step;
    // m_frame flips between 0 and 1 after each random 1 to 6 seconds; moodBillboardName adds it to
    // pick the A or B picture.
    if (m_frameTime <= 0.0f) {
        m_frame ^= 1u;
        m_frameTime = math::randomFloat(1.0f, 6.0f);
    }
}

void Customer::tickPatience(float step) {
    // In a tutorial level patience never drains, so waiting never makes a customer outraged.
    if (isTutorial()) return;
    m_patience -= step;
    if (m_patience <= 0.0f) setState(OUTRAGED);
}

void Customer::revealStep(float step) {
    static const Symbol WATER_DROP(u"waterDrop2");
    // Tick may have made the customer outraged in this update.
    if (m_state != WAITING_FOR_ORDER) return;
    m_revealTime += step;
    const unsigned most = itemCount() + 1;
    // k is the count of reveal steps begun, capped at items + 1: with 3 items it is 1 at 0.1 s, 2
    // at 0.31 s, and 4 from 0.91 s; step 1 shows the bare cone.
    const float steps = std::ceil(m_revealTime / REVEAL_STEP);
    const unsigned k = steps >= static_cast<float>(most) ? most : static_cast<unsigned>(steps);
    // At most one drop sound plays per update even when k jumps by more than one; its pitch rises
    // by 0.1 per step.
    if (k > m_revealed) {
        m_revealed = k;
        playCustomerSound(WATER_DROP, true, 1.0f + 0.1f * static_cast<float>(k));
    }
}

bool Customer::interact(Avatar& avatar) {
    static const Symbol RIGHT_ORDER(u"rightOrder");
    static const Symbol WRONG_ORDER(u"wrongOrder");
    // The first interaction takes the order, and a treat in hand is taken away without adding
    // patience.
    if (m_state == WAITING_TO_ORDER) {
        setState(WAITING_FOR_ORDER);
        if (avatar.item() && avatar.item()->kind() == Portable::KIND_TREAT) avatar.takeItem();
        return true;
    }
    // Always returns true; empty hands while waiting, or any later state, change nothing.
    if (m_state != WAITING_FOR_ORDER || !avatar.item()) return true;
    // A matching item serves the customer; a treat refills half the full patience, capped at full;
    // anything else stays in hand and flashes the order for WRONG_ORDER_FLASH seconds.
    if (*avatar.item() == *m_order) {
        avatar.takeItem();
        setState(SERVED);
        playScript(RIGHT_ORDER);
    } else if (avatar.item()->kind() == Portable::KIND_TREAT) {
        avatar.takeItem();
        m_patience = std::min(m_patience + 0.5f * fullPatience(), fullPatience());
    } else {
        m_wrongOrderTime = WRONG_ORDER_FLASH;
        if (IceCreamParlour* engine = currentEngine()) engine->tutorialEvent(WRONG_ORDER);
        playScript(WRONG_ORDER);
    }
    return true;
}

math::Vector2D Customer::waypointCheckPosition() { return position() - math::Vector2D(0.0f, 0.5f); }

namespace {

// The balloon area in local units above the position; it counts for hit tests only while the order
// is awaited.
const math::Rectangle THOUGHT_BALLOON(-1.8f, 1.0f, 3.0f, 6.0f);

}  // namespace

bool Customer::hitTest(const math::Vector2D& localPoint) {
    if (m_state == WAITING_FOR_ORDER && THOUGHT_BALLOON.contains(localPoint)) return true;
    return Physical2D::hitTest(localPoint);
}

void Customer::drawBounds(video::Canvas& canvas) {
    Physical2D::drawBounds(canvas);
    if (m_state != WAITING_FOR_ORDER) return;
    const math::Vector2D corner = worldToScreen(position() + math::Vector2D(THOUGHT_BALLOON.m_x, THOUGHT_BALLOON.m_y));
    const math::Vector2D far = worldToScreen(position() + math::Vector2D(THOUGHT_BALLOON.m_x + THOUGHT_BALLOON.m_w,
                                                                       THOUGHT_BALLOON.m_y + THOUGHT_BALLOON.m_h));
    // A translucent green fill over the balloon area, drawn over the usual bounds.
    canvas.fillRectangle(corner.x, corner.y, far.x - corner.x, far.y - corner.y, Color(0.0f, 1.0f, 0.0f, 0.3f));
}

// ---- drawing -------------------------------------------------------------------------------------------------

Symbol Customer::moodBillboardName() const {
    static const char16_t* const MOODS[] = {u"WaitingA", u"WaitingB", u"DisgruntledA", u"DisgruntledB",
                                            u"MadA",     u"MadB",     u"Holding"};
    const char16_t* kind = moodKindName(m_definition.kind());
    // Kinds with no mood name, and states outside WAITING_TO_ORDER to SERVED, have no picture.
    if (!kind || m_state < WAITING_TO_ORDER || m_state > SERVED) return Symbol::empty();
    unsigned mood = 6;   // Holding
    if (m_state != SERVED) {
        // A flashing wrong order shows as 2 stars; 3 or 4 stars give Waiting, 2 Disgruntled and 1
        // Mad, while 0 keeps index 6, Holding, with no frame added.
        const unsigned m = m_wrongOrderTime > 0.0f ? 2u : stars();
        if (m == 3 || m == 4) mood = 0;
        else if (m == 2) mood = 2;
        else if (m == 1) mood = 4;
        if (mood != 6) mood += m_frame;
    }
    // A granny with 2 stars on frame 1 gets customerGrannyDisgruntledB.
    const String name = String(u"customer") + String(kind) + String(MOODS[mood]);
    return Symbol(name.text());
}

void Customer::drawSkeleton(video::Canvas& canvas, Symbol name, bool outlined) {
    animation::Skeleton* skeleton = parlourSkeleton(name);
    if (!skeleton) return;
    // setState resets m_poseTime, so each state's animation starts from its beginning.
    skeleton->pose(m_poseTime);
    if (outlined)
        renderOutlined(canvas, *skeleton);
    else
        skeleton->render(canvas);
}

void Customer::renderBody(video::Canvas& canvas) {
    const math::Vector2D at = screenPosition();
    canvas.pushMatrix();
    canvas.translateXY(at.x, at.y);
    const CustomerDefinition& d = m_definition;
    // Each state shifts the drawing down by its own offset; entering and served bodies are
    // outlined, paid and outraged ones are not, and a paid customer uses the tipping skeleton
    // while it tosses.
    switch (m_state) {
        case ENTERING:
            canvas.translateXY(0.0f, -80.0f);
            drawSkeleton(canvas, d.enteringSkeleton(), true);
            break;
        case SERVED:
            canvas.translateXY(0.0f, -16.0f);
            drawSkeleton(canvas, d.lickingSkeleton(), true);
            break;
        case PAID:
            canvas.translateXY(0.0f, -70.0f);
            drawSkeleton(canvas, m_tossing ? d.tippingSkeleton() : d.leavingSkeleton(), false);
            break;
        case OUTRAGED:
            canvas.translateXY(0.0f, -70.0f);
            drawSkeleton(canvas, d.outragedSkeleton(), false);
            break;
        default: {
            // Kinds without mood pictures show nothing here.
            const Symbol mood = moodBillboardName();
            if (mood == Symbol::empty()) break;
            Billboard2D picture(db(), mood);
            picture.setPosition(picture.position() + math::Vector2D(0.0f, -16.0f));
            renderOutlined(canvas, picture);
            break;
        }
    }
    canvas.popMatrix();
}

void Customer::renderEnteringOrOutraged(video::Canvas& canvas) {
    // renderOverlays returns early for entering customers and draws the body itself for the other
    // states.
    if (m_state == ENTERING || m_state == OUTRAGED) renderBody(canvas);
}

void Customer::drawOrderAt(video::Canvas& canvas, const math::Vector2D& offset, bool highlight, bool alert) {
    canvas.pushMatrix();
    canvas.translateXY(offset.x, offset.y);
    m_order->cone()->draw(canvas, highlight, alert);
    canvas.popMatrix();
}

void Customer::renderOverlays(video::Canvas& canvas) {
    static const Symbol THOUGHT_BALLOON_PICTURE(u"thoughtBalloon1");
    static const Symbol BUBBLE_TRAIL(u"bubbleTrail");
    static const Symbol STAR(u"satisfactionStar");
    if (m_state == ENTERING) return;
    KorveldDatabase* database = db();
    const math::Vector2D at = screenPosition();

    if (m_state == WAITING_FOR_ORDER) {
        canvas.pushMatrix();
        canvas.translateXY(at.x, at.y);
        Billboard2D balloon(database, THOUGHT_BALLOON_PICTURE);
        balloon.setInitialColor(Color(1.0f, 1.0f, 1.0f, 0.8f));
        balloon.setPosition(-20.0f, 95.0f);
        canvas.drawBillboard2D(balloon);
        if (m_revealed > 0) {
            // The cone with its first revealed - 1 items, scoops first.
            const Cone& order = *m_order->cone();
            Cone shown(order.type());
            // Reveal step k shows k - 1 items, scoops before toppings: with 2 scoops and a
            // topping, m_revealed 3 shows both scoops and no topping.
            unsigned items = m_revealed - 1;
            for (unsigned i = 0; i < order.scoopCount() && items > 0; ++i, --items) shown.addScoop(order.scoop(i));
            for (unsigned i = 0; i < order.toppingCount() && items > 0; ++i, --items) shown.addTopping(order.topping(i));
            canvas.pushMatrix();
            canvas.translateXY(-22.0f, 57.0f);
            if (m_wrongOrderTime > 0.0f) {
                // During the flash the cone blinks red as sin(30 t) changes sign, about every 0.1
                // s.
                const bool red = std::sin(30.0f * m_wrongOrderTime) > 0.0f;
                shown.draw(canvas, red, red);
            } else {
                shown.draw(canvas, m_highlighted, false);
            }
            canvas.popMatrix();
        }
        canvas.popMatrix();
    }

    renderBody(canvas);

    canvas.pushMatrix();
    canvas.translateXY(at.x, at.y);
    if (m_state == WAITING_FOR_ORDER) {
        Billboard2D trail(database, BUBBLE_TRAIL);
        trail.setPosition(m_definition.bubbleTrailOffset());
        canvas.drawBillboard2D(trail);
    }
    // Stars are hidden in tutorials; the row starts 5 units left per star, and each star moves 10
    // right before drawing, so 3 stars land at -5, 5 and 15.
    if (!isTutorial() && m_state >= WAITING_TO_ORDER && m_state <= SERVED) {
        const unsigned count = stars();
        canvas.pushMatrix();
        canvas.translateXY(-5.0f * static_cast<float>(count), -35.0f);
        for (unsigned i = 0; i < count; ++i) {
            canvas.translateXY(10.0f, 0.0f);
            canvas.drawBillboard2D(Billboard2D(database, STAR));
        }
        canvas.popMatrix();
    }
    // The order shows as a cone in hand at the satisfied offset while eating and at the gone
    // offset once paid.
    if (m_state == SERVED) drawOrderAt(canvas, m_definition.coneOffsetSatisfied(), false, false);
    if (m_state == PAID) drawOrderAt(canvas, m_definition.coneOffsetGone(), false, false);
    canvas.popMatrix();
}

}  // namespace iceCreamParlour
