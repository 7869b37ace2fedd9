// The ice-cream parlour's path on the game's own data, in process: the
// world map's parlour button, the level map "iceCreamParlourMap", the
// tutorial played at its focus stations and every serving level of the path
// in order, played by a scripted player through mouse clicks at the stations
// until the level-complete page comes. One table
// of what the play reached: every venue, every topping, the fish and the
// bananas, every cone and the treat station serving an order, each venue's
// garbage eater fed, the venues' introductions, a monkey served (never two at
// the counter), the resort's floating pig given tips, the offers taken and
// kept with their venue; and nothing in the log that reports a miss, and no
// message box. At every venue the level's sand dollars and a serving
// level's goal under the clock cover nothing of the venue, and the clock
// shows its closed sign once the serving is over. Both scoop-stacking
// challenges of the path won by tosses
// aimed with the mouse at where the swaying stack will be, the second with a
// toucan on its way and a balloon popped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <typeinfo>
#include <set>
#include <string>
#include <vector>

#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/ChallengeLevel.h"
#include "IceCreamParlour/source/ChallengeObjects.h"
#include "IceCreamParlour/source/Cash.h"
#include "IceCreamParlour/source/Cone.h"
#include "IceCreamParlour/source/ConeStation.h"
#include "IceCreamParlour/source/Counter.h"
#include "IceCreamParlour/source/Customer.h"
#include "IceCreamParlour/source/CustomerKind.h"
#include "IceCreamParlour/source/Garbage.h"
#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/IceCreamParlourInventory.h"
#include "IceCreamParlour/source/IceCreamParlourLevel.h"
#include "IceCreamParlour/source/Parlour.h"
#include "IceCreamParlour/source/ParlourView.h"
#include "IceCreamParlour/source/Portable.h"
#include "IceCreamParlour/source/ScooperStation.h"
#include "IceCreamParlour/source/Station.h"
#include "IceCreamParlour/source/ToppingStation.h"
#include "IceCreamParlour/source/TutorialLevel.h"
#include "IceCreamParlour/source/Upgrade.h"
#include "framework/Input.h"
#include "game/GameEngines.h"
#include "gui/Label.h"
#include "gui/PageManager.h"
#include "math/Random.h"
#include "minigame/Tutorial.h"
#include "minigame/RoadFixture.h"
#include "particleSystem/ParticleSystemAssets.h"
#include "screen/ScreenManager.h"
#include "platform/MessageBox.h"
#include "platform/RuntimeRandom.h"
#include "support/LogProblems.h"
#include "texture/Texture.h"
#include "video/VertexBatch.h"
#include "StackAim.h"

namespace parlour_path_testing {

using namespace iceCreamParlour;

// The world map's parlour button (config/pages.!).
const math::Point PARLOUR_BUTTON(70, 120);

// A recording canvas that keeps the name of every texture it draws and,
// while asked to, the window extent of every quad with its texture's name.
class NamingCanvas : public video_testing::RecordingCanvas {
public:
    struct Quad {
        std::string texture;
        float left, bottom, right, top;
        bool overlaps(const Quad& other) const {
            return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
        }
    };
    void renderVertexBatch(video::VertexBatch& batch) override {
        const Texture* texture = batch.settings().m_texture;
        const std::string name = texture ? String(texture->name().text()).toUtf8() : std::string();
        if (texture) drawn.insert(name);
        for (unsigned first = 0; keepQuads && first + 3 < batch.vertexCount(); first += 4) {
            Quad quad{name, 1e9f, 1e9f, -1e9f, -1e9f};
            for (unsigned i = first; i < first + 4; ++i) {
                const video::ColoredTexturedVertex& v = batch.vertices().get(i);
                quad = {name, std::min(quad.left, v.x), std::min(quad.bottom, v.y), std::max(quad.right, v.x),
                        std::max(quad.top, v.y)};
            }
            quads.push_back(quad);
        }
        RecordingCanvas::renderVertexBatch(batch);
    }
    std::set<std::string> drawn;
    bool keepQuads = false;
    std::vector<Quad> quads;
};

// What the scripted player of the whole path reached.
struct Reach {
    std::set<std::string> venues;
    std::set<std::string> served;  // "cone …", "flavour …", "topping …", "treat"
    std::set<int> eaters;          // Garbage::Kind that ate a tossed cone
    std::set<std::string> intros;  // the venue displays that showed
    std::set<std::string> offers;  // "add flavour", "addAuto topping", ... taken
    bool pigTookCoins = false;     // the resort's floating tip jar
    unsigned monkeysServed = 0;
    unsigned mostMonkeysAtTheCounter = 0;
};

// A player at one serving level: what it clicks next, decided when the
// avatar stands idle. It first tosses an empty cone to the venue's garbage
// eater; then it collects cash, takes orders, builds the first order its
// held cone can still become (cone station, tubs in scoop order, topping
// stations) and hands it over, and takes a ready treat to a waiting customer.
class ScriptedServer {
public:
    ScriptedServer(Level& level, Reach& reach) : m_level(level), m_venue(*level.parlour()), m_reach(reach) {}

    Station* next() {
        Avatar& avatar = m_level.avatar();
        const Portable* held = avatar.item();
        noteWhatHappened(held);
        if (!avatar.actions().isEmpty() || avatar.interaction()) return nullptr;
        if (m_tossStage < 2) {
            if (!held) return firstConeStation();
            m_tossStage = 1;
            return m_venue.garbage();
        }
        if (Cash* cash = m_venue.firstCash()) return cash;
        std::vector<Customer*> waiting;
        for (Customer* customer : {m_venue.firstCustomer(), m_venue.secondCustomer()}) {
            if (!customer) continue;
            if (customer->state() == Customer::WAITING_TO_ORDER && !(held && held->treat())) return customer;
            if (customer->state() == Customer::WAITING_FOR_ORDER && customer->order().cone()) waiting.push_back(customer);
        }
        for (unsigned i = 0; i < m_venue.stationCount(); ++i)
            if (auto* other = dynamic_cast<Customer*>(m_venue.station(i)))
                if (std::find(waiting.begin(), waiting.end(), other) == waiting.end() &&
                    other->state() == Customer::WAITING_FOR_ORDER && other->order().cone())
                    waiting.push_back(other);
        if (held && held->treat()) {
            m_handingTreat = true;
            return waiting.empty() ? nullptr : waiting.front();
        }
        if (const Cone* cone = held ? held->cone() : nullptr) {
            for (Customer* customer : waiting) {
                const Cone& order = *customer->order().cone();
                if (*cone == order) {
                    m_delivering = customer;
                    m_deliveredOrder = order;
                    return customer;
                }
                if (cone->isPrefixOf(order)) return nextStationFor(*cone, order);
            }
            return m_venue.garbage();  // nobody wants it any more
        }
        for (unsigned i = 0; i < m_venue.stationCount(); ++i)
            if (auto* modifier = dynamic_cast<ModifierStation*>(m_venue.station(i)))
                if (modifier->hasItem()) return modifier->isDone() ? modifier : nullptr;
        if (waiting.empty()) return nullptr;
        if (!m_treatGiven)
            for (unsigned i = 0; i < m_venue.stationCount(); ++i)
                if (auto* treats = dynamic_cast<TreatStation*>(m_venue.station(i)))
                    if (treats->treats() > 0) return treats;
        return m_venue.coneStation(waiting.front()->order().cone()->type());
    }

private:
    // What the last click did, seen from what the avatar now holds.
    void noteWhatHappened(const Portable* held) {
        if (m_tossStage == 1 && !held) {
            m_tossStage = 2;
            m_reach.eaters.insert(static_cast<Garbage*>(m_venue.garbage())->kind());
        }
        if (m_handingTreat && !held) {
            m_handingTreat = false;
            m_treatGiven = true;
            m_reach.served.insert("treat");
        }
        if (m_delivering && !held) {
            m_reach.served.insert("cone " + Cone::typeName(m_deliveredOrder.type()).toString().toUtf8());
            for (unsigned i = 0; i < m_deliveredOrder.scoopCount(); ++i)
                m_reach.served.insert("flavour " + flavorName(m_deliveredOrder.scoop(i)).toString().toUtf8());
            for (unsigned i = 0; i < m_deliveredOrder.toppingCount(); ++i)
                m_reach.served.insert("topping " + toppingName(m_deliveredOrder.topping(i)).toString().toUtf8());
            m_reach.monkeysServed += m_delivering->kind() == CUSTOMER_MONKEY;
        }
        if (!held) m_delivering = nullptr;
    }
    Station* firstConeStation() const {
        for (int type = Cone::KID; type <= Cone::SUNDAE_BOWL; ++type)
            if (Station* station = m_venue.coneStation(static_cast<Cone::Type>(type))) return station;
        return nullptr;
    }
    Station* nextStationFor(const Cone& cone, const Cone& order) const {
        if (cone.scoopCount() < order.scoopCount()) return m_venue.flavorStation(order.scoop(cone.scoopCount()));
        const Topping topping = order.topping(cone.toppingCount());
        for (unsigned i = 0; i < m_venue.stationCount(); ++i)
            if (auto* station = dynamic_cast<ToppingStation*>(m_venue.station(i)))
                if (station->topping() == topping) return station;
        return m_venue.garbage();
    }

    Level& m_level;
    Parlour& m_venue;
    Reach& m_reach;
    int m_tossStage = 0;
    bool m_handingTreat = false;
    bool m_treatGiven = false;
    Customer* m_delivering = nullptr;
    Cone m_deliveredOrder;
};

class ParlourPathPlayTest : public minigame_testing::RoadFixture {
protected:
    void SetUp() override {
        registerEngine();
        registerParticleSystemAssets();
        RoadFixture::SetUp();
        if (HasFatalFailure()) return;
        player = newRevealingPlayer(u"Scooper", Symbol(u"iceCreamParlour"));
        ASSERT_NE(player, nullptr);
        platform::seedRuntimeRandom(141);
        math::seedRandom(141);
        platform::setMessageBoxSink([this](std::u16string_view, std::u16string_view, platform::MessageBoxButtons) {
            ++boxes;
            return platform::MESSAGE_BOX_OK;
        });
    }
    video_testing::RecordingCanvas* makeCanvas() override { return new NamingCanvas(); }
    std::set<std::string>& texturesDrawn() { return static_cast<NamingCanvas*>(canvas)->drawn; }
    // One frame drawn: the level's sand dollars (the coin and the room for
    // its count to the right) and a serving level's goal under the clock
    // cover nothing of the venue, its scenery, its stations or its customers
    // (the backdrop behind everything and the tutorial's passing displays
    // aside); the tutorial has no goal.
    void expectTheInterfaceClear(const std::string& venue, bool withGoal) {
        auto& naming = *static_cast<NamingCanvas*>(canvas);
        canvas->flushBatch();
        naming.quads.clear();
        naming.keepQuads = true;
        app->render();
        canvas->flushBatch();
        naming.keepQuads = false;
        const auto coin = std::find_if(naming.quads.begin(), naming.quads.end(), [](const NamingCanvas::Quad& quad) {
            return quad.texture.rfind("sandDollarGold", 0) == 0;
        });
        ASSERT_NE(coin, naming.quads.end()) << venue;
        const NamingCanvas::Quad shown[] = {{"the sand dollars", coin->left, coin->bottom, coin->right + 100.0f, coin->top},
                                            {"the goal", 690.0f, 473.0f, 790.0f, 497.0f}};
        static const std::set<std::string> HUD = {"fontGlyphs", "clockOpen", "clockHand", "clockFrame", "clockClosed",
                                                  "clockClosedSign"};
        for (const NamingCanvas::Quad& quad : naming.quads) {
            if (quad.texture.rfind("sandDollarGold", 0) == 0 || HUD.count(quad.texture) ||
                quad.texture.find("Backdrop") != std::string::npos || quad.texture.rfind("caustics", 0) == 0 ||
                quad.texture.rfind("dialog", 0) == 0)
                continue;
            for (const NamingCanvas::Quad& item : shown) {
                if (!withGoal && &item != shown) continue;
                EXPECT_FALSE(item.overlaps(quad))
                    << venue << ": " << item.texture << " over " << quad.texture << " at " << quad.left << " " << quad.bottom;
            }
        }
    }
    void TearDown() override {
        game::unregisterGameEngine(Symbol(u"iceCreamParlour"));
        RoadFixture::TearDown();
    }
    static math::Point pixel(const math::Vector2D& at) {
        return math::Point(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
    }
    // Where the player clicks to reach the station: the window pixel nearest
    // its place where the venue finds it under the pointer (another station
    // drawn over it may hide its place).
    math::Point pointOn(const Parlour& venue, Station& station) {
        const math::Vector2D place = station.screenPosition();
        for (int radius = 0; radius <= 90; radius += 3)
            for (int dy = -radius; dy <= radius; dy += 3)
                for (int dx = -radius; dx <= radius; dx += 3) {
                    if (std::max(std::abs(dx), std::abs(dy)) != radius) continue;
                    const math::Vector2D at(place.x + static_cast<float>(dx), place.y + static_cast<float>(dy));
                    if (venue.stationAt(screenToWorld(at)) == &station) return pixel(at);
                }
        ADD_FAILURE() << typeid(station).name() << " cannot be clicked near its place";
        return pixel(place);
    }
    void afterFrame() override {
        IceCreamParlour* engine = currentEngine();
        Level* level = engine ? engine->normalLevel() : nullptr;
        if (!level || !level->parlour()) return;
        // An offer is taken when its page closes with the level going on.
        if (const Upgrade* offer = level->upgrade()) {
            static const char* const CATEGORIES[] = {"flavour", "topping", "cone", "none"};
            openOffer = std::string(offer->mode() == Upgrade::MODE_ADD_AUTO ? "addAuto " : "add ") +
                        CATEGORIES[std::clamp<int>(offer->category(), 0, 3)];
        } else if (!openOffer.empty()) {
            reach.offers.insert(openOffer);
            openOffer.clear();
        }
        reach.mostMonkeysAtTheCounter =
            std::max(reach.mostMonkeysAtTheCounter, level->parlour()->countKind(CUSTOMER_MONKEY));
        if (level->parlour()->hasCounter()) {
            const TipJar& jar = level->parlour()->counter().exitQueue().tipJar();
            reach.pigTookCoins |= jar.isFloaty() && jar.coinCount() > 0;
        }
        minigame::Tutorial* tutorial = engine->tutorial();
        for (const char16_t* intro : {u"introParlour", u"introBoat", u"introResort"})
            if (const minigame::TutorialDisplay* display = tutorial ? tutorial->display(Symbol(intro)) : nullptr)
                if (display->isShown()) reach.intros.insert(String(intro).toUtf8());
    }
    // From the world map through the parlour's button and its level map to
    // level `index` of the path (the player may play the levels up to it).
    Level* playLevel(unsigned index) {
        player->setLevelsAvailable(Symbol(u"iceCreamParlour"), Symbol(u"main"), index + 1);
        EXPECT_TRUE(openTheLevelMapAt(PARLOUR_BUTTON));
        EXPECT_TRUE(clickTheLevelOnTheMap(u"iceCreamParlourMap", index));
        IceCreamParlour* engine = currentEngine();
        return engine ? engine->normalLevel() : nullptr;
    }
    // The offer's first option clicked, or the automatic offer seen to close
    // its page by itself.
    void takeTheOffer(Level& level) {
        Upgrade* offer = level.upgrade();
        if (!offer) return;
        if (offer->mode() == Upgrade::MODE_ADD_AUTO) {
            for (unsigned i = 0; i < 30 * 10 && level.upgrade(); ++i) frames(1);
            EXPECT_EQ(level.upgrade(), nullptr) << "the automatic offer closes its page";
            return;
        }
        frames(30);
        auto* widget = dynamic_cast<GUI::UpgradeWidget*>(GUI::findPageWidget(Symbol(u"upgrade"), Symbol(u"upgradeWidget")));
        ASSERT_NE(widget, nullptr);
        ASSERT_NE(widget->optionA(), nullptr);
        click(pointOf(*widget->optionA()));
        frames(2);
        EXPECT_EQ(level.upgrade(), nullptr);
    }

    // The challenge at level `index`, played through the level map: each
    // scoop tossed with the mouse where the swaying stack's top will be when
    // it comes down, the cursor then moved aside so that the scooper does not
    // catch it back. With `popBalloon` the fifth scoop waits for a balloon
    // whose path crosses the top as it comes down; with `meetToucan` the last
    // one waits for a toucan to set out. Whether the level was won.
    bool playChallenge(unsigned index, bool popBalloon, bool meetToucan) {
        player->setLevelsAvailable(Symbol(u"iceCreamParlour"), Symbol(u"main"), index + 1);
        EXPECT_TRUE(openTheLevelMapAt(PARLOUR_BUTTON));
        EXPECT_TRUE(clickTheLevelOnTheMap(u"iceCreamParlourMap", index));
        IceCreamParlour* engine = currentEngine();
        ChallengeLevel* level = engine ? engine->challengeLevel() : nullptr;
        if (!level) {
            ADD_FAILURE() << "no challenge at level " << index;
            return false;
        }
        const parlour_testing::StackAim aim(*level, 0.033f);
        const std::uint32_t goal = level->scoopGoal();
        const std::uint32_t scoreBefore = engine->score();
        for (unsigned updates = 0; updates < 30 * 240 && level->state() == ChallengeLevel::PLAYING; ++updates) {
            frames(1);
            challenge.toucanFlew |= level->toucan().state() == Toucan::FLYING;
            const unsigned stacked = level->stack().scoopCount();
            // One scoop at a time, tossed once the camera has risen with the stack.
            const bool cameraRising = level->camera()->position().y < level->stack().topPosition().y - 20.5f;
            if (level->scoopCount() > 0 || level->scooper().behaviorName() == Symbol(u"toss") || cameraRising) continue;
            // The click takes two updates to toss.
            const unsigned fall = aim.fallUpdates() + 2;
            float x = aim.topAfter(fall);
            if (popBalloon && stacked == 4) {
                const SandDollarBalloon* crossing = nullptr;
                for (unsigned i = 0; i < level->balloonCount(); ++i)
                    if (std::fabs(aim.balloonAfter(*level->balloonAt(i), fall) - x) < 2.0f) crossing = level->balloonAt(i);
                if (!crossing) continue;
                x = 0.5f * (x + aim.balloonAfter(*crossing, fall));
            }
            if (meetToucan && stacked + 1 == goal && !challenge.toucanFlew) continue;
            const int column = static_cast<int>(std::lround(level->camera()->project(math::Vector3D(x, 0.0f, 0.0f)).x));
            click(math::Point(column, 300));
            framework::Input::instance()->mouseMoved(math::Point(column < 400 ? column + 250 : column - 250, 300),
                                                     math::Point(0, 0));
        }
        challenge.balloonsPopped += engine->score() - scoreBefore;
        challenge.stackCrashed |= level->stack().state() != Stack::STANDING;
        const bool won = level->state() == ChallengeLevel::WON || level->state() == ChallengeLevel::COMPLETE;
        EXPECT_TRUE(won) << "level " << index << ": " << level->stack().scoopCount() << " of " << goal
                         << " stacked, state " << level->state();
        for (unsigned i = 0; i < 60 && !marova2_testing::isPageOpen(u"challengeComplete"); ++i) frames(1);
        EXPECT_TRUE(continueToTheLevelMap(u"challengeComplete"));
        return won;
    }

    user::Profile* player = nullptr;
    unsigned boxes = 0;
    // What the challenges' player met.
    struct {
        bool toucanFlew = false;
        unsigned balloonsPopped = 0;
        bool stackCrashed = false;
    } challenge;
    Reach reach;
    std::string openOffer;  // the offer on the page while it is open
};

TEST_F(ParlourPathPlayTest, TheTutorialAndEveryServingLevelAreWonByAScriptedPlayerWhoReachesEveryStationAndEater) {
    std::string log;   // the play's (this program lacks the island's item kinds its loading names)
    {
        // The tutorial at the cart, played by clicks at each step's focus station.
        SCOPED_TRACE("tutorial");
        testing_support::CaptureStream played;
        auto* tutorial = dynamic_cast<TutorialLevel*>(playLevel(0));
        ASSERT_NE(tutorial, nullptr);
        frames(30);
        expectTheInterfaceClear("cart", false);
        unsigned updates = 0;
        for (; updates < 30 * 120 && !tutorial->isComplete(); ++updates) {
            frames(1);
            const Avatar& avatar = tutorial->avatar();
            if (updates % 6 != 0 || !avatar.actions().isEmpty() || avatar.interaction()) continue;
            if (Station* focus = tutorial->focusStation()) click(pointOn(*tutorial->parlour(), *focus));
        }
        EXPECT_TRUE(tutorial->isComplete()) << "step " << tutorial->step() << " after " << updates << " updates";
        EXPECT_TRUE(continueToTheLevelMap());
        log += played.text();
    }
    for (const unsigned number : {1u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(number);
        testing_support::CaptureStream played;
        Level* level = playLevel(number);
        ASSERT_NE(level, nullptr);
        IceCreamParlour& engine = *currentEngine();
        reach.venues.insert(level->venueName().toString().toUtf8());
        // The boat's first level adds its whipped cream as it is read: its
        // page opens and closes in that step, before any frame shows.
        if (number == 3 && !level->upgrade() && level->inventory()->hasTopping(WHIPPED_CREAM))
            reach.offers.insert("addAuto topping");
        takeTheOffer(*level);
        frames(30);
        expectTheInterfaceClear(level->venueName().toString().toUtf8(), true);
        // The level shows what it needs: its goal stands under the clock.
        const Symbol goalPage = level->page(Symbol(u"goal"));
        EXPECT_TRUE(marova2_testing::isPageOpen(goalPage.toNonNullString().text())) << goalPage.toString().toUtf8();
        const auto* goal = dynamic_cast<const GUI::Label*>(GUI::findPageWidget(goalPage, Symbol(u"text")));
        ASSERT_NE(goal, nullptr);
        EXPECT_EQ(goal->text().text().toUtf8(), "Goal: " + std::to_string(level->goal()));
        ScriptedServer server(*level, reach);
        unsigned updates = 0;
        bool drawnClosed = false;
        for (; updates < 30 * 240 && !level->isComplete() && !level->isFailed(); ++updates) {
            frames(1);
            if (level->elapsed() >= level->description().duration() && !drawnClosed) {
                // The first frame after closing time, drawn.
                texturesDrawn().clear();
                app->render();
                canvas->flushBatch();
                drawnClosed = true;
                EXPECT_EQ(texturesDrawn().count("clockClosedSign"), 1u) << "the closed clock's sign";
            }
            if (updates % 6 != 0) continue;
            if (Station* station = server.next()) click(pointOn(*level->parlour(), *station));
        }
        EXPECT_TRUE(level->isComplete()) << engine.score() << " of " << level->goal() << " after " << updates << " updates";
        EXPECT_GE(engine.score(), level->goal());
        EXPECT_TRUE(drawnClosed);
        EXPECT_TRUE(continueToTheLevelMap(level->page(Symbol(u"complete")).text()));
        EXPECT_FALSE(marova2_testing::isPageOpen(goalPage.toNonNullString().text())) << "the goal leaves with the level";
        log += played.text();
    }
    EXPECT_EQ(testing_support::joinedProblems(testing_support::problemLines(log)), "");
    EXPECT_EQ(boxes, 0u) << "message boxes during the play";
    for (const char* venue : {"parlour", "boat", "resort"}) EXPECT_EQ(reach.venues.count(venue), 1u) << venue;
    for (const char* item : {"topping fudgeSauce", "topping berrySauce", "topping whippedCream", "topping cherry",
                             "flavour fish", "flavour banana", "cone coneKid", "cone coneWaffle", "cone sundaeBowl",
                             "treat"})
        EXPECT_EQ(reach.served.count(item), 1u) << item;
    for (int eater : {Garbage::IGUANA, Garbage::PELICAN, Garbage::DOLPHIN}) EXPECT_EQ(reach.eaters.count(eater), 1u) << eater;
    for (const char* intro : {"introBoat", "introResort"}) EXPECT_EQ(reach.intros.count(intro), 1u) << intro;
    EXPECT_TRUE(reach.pigTookCoins);
    EXPECT_GT(reach.monkeysServed, 0u);
    EXPECT_LE(reach.mostMonkeysAtTheCounter, 1u);
    EXPECT_EQ(reach.offers, (std::set<std::string>{"add flavour", "addAuto topping", "add topping"}));
    // The boat's automatic whipped cream and the resort's chosen topping
    // were saved with their venue: the second level there has them, and a
    // replay of the first offers nothing.
    Level* level = playLevel(4);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->inventory()->hasTopping(WHIPPED_CREAM));
    level = playLevel(6);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->inventory()->hasTopping(CHERRY));
    for (unsigned replay : {3u, 5u}) {
        level = playLevel(replay);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->upgrade(), nullptr) << replay;
    }
}

TEST_F(ParlourPathPlayTest, BothChallengesAreWonByTossesSteeredWithTheMouseTheSecondPastAToucanAndABalloon) {
    testing_support::CaptureStream played;
    EXPECT_TRUE(playChallenge(2, false, false));
    EXPECT_FALSE(challenge.toucanFlew) << "the first challenge has no birds";
    EXPECT_TRUE(playChallenge(7, true, true));
    EXPECT_TRUE(challenge.toucanFlew);
    EXPECT_GE(challenge.balloonsPopped, 1u);
    EXPECT_FALSE(challenge.stackCrashed);
    EXPECT_EQ(testing_support::joinedProblems(testing_support::problemLines(played.text())), "");
    EXPECT_EQ(boxes, 0u) << "message boxes during the play";
}

}  // namespace parlour_path_testing
