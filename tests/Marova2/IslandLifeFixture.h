#pragma once
// The home island in island life, on data/: a new player past the first
// task, with sand dollars to spend and the monkey and the crab waiting where
// they stand, so that what the player buys and clicks is not crossed by what
// the animals would choose. Shared by the tests of the creatures and the
// toys that act by themselves (pets, the hermit crab, the castles, the
// cannon flower).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Marova2/GameFixture.h"
#include "framework/GameEngine.h"
#include "island/Effect.h"
#include "island/IslandDefinition.h"
#include "island/Region.h"
#include "particleSystem/ParticleSystem.h"
#include "video/RenderGroup.h"
#include "video/RenderGroupTable.h"

namespace marova2_testing {

class IslandLifeFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        newPlayer(u"Tester");
        ASSERT_TRUE(reachHomeIsland());
        ASSERT_TRUE(reachHomeAtTask(u"enjoyOutsetIsland"));
        player()->setSandDollars(5000);
        for (const char16_t* name : {u"monkey", u"crab"})
            if (animal::Animal* animal = animalNamed(name)) holdStill(*animal);
    }

    // The ground where the camera shows the world point (x, 30, z).
    math::Vector2D shown(float x, float z) { return project(math::Vector3D(x, 30.0f, z)); }
    // Bought from the dock and put down where the window shows the point
    // (x, 30, z): the item of the kind put down nearest to it.
    item::Item* buy(unsigned tab, const char16_t* name, float x, float z) { return buyAt(tab, name, shown(x, z)); }
    // The same at the window point.
    item::Item* buyAt(unsigned tab, const char16_t* name, const math::Vector2D& at) {
        EXPECT_TRUE(buyNamedFromDock(tab, name, at)) << "no dock sold " << String(name).toUtf8();
        item::Item* nearest = nullptr;
        float best = 0.0f;
        for (item::Item* item = island().firstItem(); item; item = island().nextItem(item)) {
            if (item->definitionName() != Symbol(name)) continue;
            const float distance = (project(item->position()) - at).length();
            if (!nearest || distance < best) {
                nearest = item;
                best = distance;
            }
        }
        return nearest;
    }
    // Out of the shop and back on the island.
    void backToTheIsland() {
        leaveTheShop();
        ASSERT_TRUE(secondsUntil([] { return currentScreen() == "home"; }, 10.0f)) << currentScreen();
        play(0.5f);
    }
    // A click on the object where the window shows it and nothing stands
    // before it: the first such pixel above its foot.
    void clickOn(island::Object& object) {
        const math::Vector2D foot = project(object.position());
        for (float up = 0.0f; up <= 60.0f; up += 1.0f)
            for (float across : {0.0f, -3.0f, 3.0f, -6.0f, 6.0f}) {
                const math::Vector2D at(std::round(foot.x + across), std::round(foot.y + up));
                if (island().pickAt(at, animalNamed(u"monkey")).object == &object) {
                    click(at);
                    return;
                }
            }
        ADD_FAILURE() << "nothing of the object shows near its foot";
    }
    // Whether the point is inside the region of the home island (on its
    // edge counts: what is held inside stands on it).
    static bool inRegion(const char16_t* name, const math::Vector3D& point) {
        const island::IslandDefinition* ground = island().definition();
        if (!ground || !ground->hasRegion(Symbol(name))) return false;
        const math::Polygon3D& outline = ground->region(Symbol(name))->lineMask;
        if (outline.contains(point)) return true;
        math::Vector3D edge = outline.closestPoint(point) - point;
        edge.y = 0.0f;
        return edge.length() < 0.5f;
    }
    // The island's effects of the particle system now.
    static unsigned effectsOf(const char16_t* particleSystem) {
        unsigned count = 0;
        for (island::Object* object = island().firstObject(); object; object = object->next())
            if (island::Effect* effect = object->asEffect())
                if (effect->particleSystemName() == Symbol(particleSystem)) ++count;
        return count;
    }
    // The particle systems the island's scripts started on the game's
    // display, where a procedure's "particleSystem" puts them.
    static unsigned displayedParticleSystems() {
        framework::GameEngine* engine = framework::currentGameEngine();
        video::RenderGroup* display = engine ? video::RenderGroupTable::instance().group(engine->name()) : nullptr;
        unsigned count = 0;
        if (display)
            for (unsigned i = 0; i < display->count(); ++i)
                if (dynamic_cast<ParticleSystem*>(display->member(i))) ++count;
        return count;
    }
    // The profile saved, another loaded and the player's loaded again: its
    // home island read back from what was saved.
    void saveAndLoadAgain() {
        user::UserManager& users = user::UserManager::instance();
        ASSERT_TRUE(users.save());
        ASSERT_TRUE(users.addProfile(String(u"Other")));
        ASSERT_TRUE(users.loadProfile(String(u"Other")));
        ASSERT_TRUE(users.loadProfile(String(u"Tester")));
        play(0.5f);
    }
    template <class Kind>
    static std::vector<Kind*> itemsOf() {
        std::vector<Kind*> found;
        for (item::Item* item = island().firstItem(); item; item = island().nextItem(item))
            if (auto* kind = dynamic_cast<Kind*>(item)) found.push_back(kind);
        return found;
    }
};

}  // namespace marova2_testing
