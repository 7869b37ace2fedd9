/*
 * Runs the waterfall quest around the rocket launcher. The constructor finds the launcher or makes
 * one, sets it on the ground at (300, 100), and marks it and the left and right crystal boulders
 * special. The quest leaves state 0 once the launcher reports DONE, and states 1 and 2 go to the
 * shared handling with admireWaterfall. begin and complete remove the launcher and clear the
 * special mark on all four crystal boulders.
 */
#include "interaction/DirectorStartWaterfall.h"

#include "interaction/DirectorRevealCrystals.h"
#include "interaction/InteractionArgs.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "item/ItemRocket.h"
#include "math/Vector3D.h"

namespace interaction {

namespace {

const Symbol& startWaterfallLauncherName() {
    static const Symbol name(u"rocketLauncher");
    return name;
}

void setFrontBouldersSpecial(const QuestDirector& director, bool special) {
    for (const char16_t* name : {u"crystalBoulderLeft", u"crystalBoulderRight"})
        if (item::Item* boulder = director.questItem(Symbol(name))) boulder->setSpecial(special);
}

}  // namespace

DirectorStartWaterfall::DirectorStartWaterfall(InteractionManager& manager)
    : QuestDirector(manager, StartAnimals::IDLE) {
    item::Item* launcher = questItem(startWaterfallLauncherName());
    if (!launcher) {
        launcher = makeQuestItem(startWaterfallLauncherName(), math::Vector3D(), false);
        // The new launcher brings its own rockets: the loose ones go.
        if (launcher) {
            // One rocket name per slot, from 0 to SLOT_COUNT - 1, is looked up, and any item found
            // is marked for removal.
            for (std::int32_t slot = 0; slot < item::ItemRocketLauncher::SLOT_COUNT; ++slot)
                if (item::Item* loose = questItem(item::ItemRocketLauncher::rocketName(slot))) loose->markForRemoval();
        }
    }
    if (launcher) {
        island::Island* island = currentIsland();
        // The height comes from the island's definition at the launcher's spot, or 0 without an
        // island or definition. An existing launcher is moved there as well.
        const float ground =
            island && island->definition() ? island->definition()->height(math::Vector3D(300.0f, 20.0f, 100.0f)) : 0.0f;
        launcher->setPosition(math::Vector3D(300.0f, ground, 100.0f));
        launcher->setSpecial(true);
    }
    setFrontBouldersSpecial(*this, true);
}

Symbol DirectorStartWaterfall::name() const { return Symbol(u"startWaterfall"); }

Director* DirectorStartWaterfall::make(InteractionManager& manager) { return new DirectorStartWaterfall(manager); }

void DirectorStartWaterfall::begin() {
    removeItemsNamed(startWaterfallLauncherName());
    // Unlike complete, which removes only the launcher, begin also removes the rockets of every
    // slot.
    for (std::int32_t slot = 0; slot < item::ItemRocketLauncher::SLOT_COUNT; ++slot)
        removeItemsNamed(item::ItemRocketLauncher::rocketName(slot));
    setCrystalBouldersSpecial(*this, false);
}

void DirectorStartWaterfall::complete() {
    removeItemsNamed(startWaterfallLauncherName());
    setState(2);
    setCrystalBouldersSpecial(*this, false);
}

void DirectorStartWaterfall::checkState() {
    if (state() != 0) return;
    auto* launcher = dynamic_cast<item::ItemRocketLauncher*>(questItem(startWaterfallLauncherName()));
    if (launcher && launcher->state() == item::ItemRocketLauncher::DONE) setState(1);
}

void DirectorStartWaterfall::enterState(std::int32_t newState) {
    enterStandardState(newState, 1, 2, Symbol(u"admireWaterfall"));
}

bool DirectorStartWaterfall::instruction(String& text, math::Vector2D& point) {
    return settingInstruction(state() == 0, Symbol(u"startWaterfall"), math::Vector2D(400.0f, 400.0f), text, point);
}

}  // namespace interaction
