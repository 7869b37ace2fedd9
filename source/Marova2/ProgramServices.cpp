#include "Marova2/ProgramServices.h"

#include <cstdint>
#include <memory>

#include "FishSwap/source/FishSwap.h"
#include "Cascade/source/Cascade.h"
#include "CocoBowl/source/CocoBowl.h"
#include "IceCreamParlour/source/IceCreamParlour.h"
#include "Pirates/source/Pirates.h"
#include "PufferPopper/source/PufferPopper.h"
#include "StoneStacker/source/StoneStacker.h"
#include "WaterWords/source/WaterWords.h"
#include "animation/SkeletonAssets.h"
#include "bindings/EngineBuiltins.h"
#include "framework/VideoServices.h"
#include "game/GameEngines.h"
#include "game/GameScreens.h"
#include "game/IslandServices.h"
#include "gui/PageManagerServices.h"
#include "interaction/InteractionRegistrations.h"
#include "item/ItemFish.h"
#include "item/ItemTypeRegistrations.h"
#include "mesh/MeshRegistration.h"
#include "particleSystem/DropAssets.h"
#include "particleSystem/ParticleSystemAssets.h"
#include "particleSystem/RunningParticleSystems.h"
#include "scene/ObstacleAssets.h"
#include "scene/WorldAssets.h"
#include "shape/ShapeAssets.h"
#include "terrain/TerrainRegistration.h"
#include "text/FontFactory.h"
#include "text/FormattedDropText.h"
#include "text/TextLineServices.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/DirectXCanvas.h"
#include "video/RendererAssets.h"
#include "video/RendererServices.h"

namespace {

// A landed fish pays the player (the profile keeps its own cap).
void payForLandedFish(std::uint32_t sandDollars) {
    if (user::Profile* profile = user::UserManager::currentProfile())
        profile->setSandDollars(profile->sandDollars() + sandDollars);
}

}  // namespace

void installProgramServices() {
    // The framework reaches the renderer through these.
    framework::installVideoServices(std::make_unique<video::RendererServices>());
    // Screens and game engines reach the pages through these.
    GUI::installPageServices();
    // The frame-rate meter, the error label and drops set their text through these.
    text::installTextServices();
    text::installDropTextMaker();
    // The managers the asset database's loader hands the asset lists to.
    video::registerAssetManagers();
    registerParticleSystemAssets();
    registerDropAssets();
    registerObstacleAssets();
    registerWorldAssets();
    text::registerFontAssets();
    // The kinds and drawing that live with the terrain, meshes and waves.
    terrain::registerObjectClasses();
    video::DirectXCanvas::installGeometryDrawing();
    // Shapes, and the meshes of scene components and of the physics' debug view.
    shape::registerShapeAssets();
    mesh::installMeshHooks();
    // Running particle systems for effects and scene components.
    installRunningParticleSystems();
    // The skeleton manager's list step, and skeletons for scene components and drops.
    animation::registerSkeletonAssets();
    animation::installSkeletonServices();
    // The engine builtins, which the framework registers at construction.
    bindings::installEngineBuiltins();
    // The game's screens, which the screen manager makes from the screen file.
    game::registerScreenFactories();
    // The island code reaches the application and the player's profile through these.
    game::installIslandServices();
    // The item kinds, interaction queries and directors the game's data names.
    item::registerItemTypes();
    item::installFishPaymentHook(&payForLandedFish);
    interaction::registerInteractionQueries();
    interaction::registerDirectors();
    // The minigames' engines, by name (game/GameEngines.h; their layers are
    // linked by CMakeLists.txt): one line each, in alphabetical order, such as
    //   game::registerGameEngine(Symbol(u"cascade"), &cascade::makeEngine);
    cascade::registerEngine();
    cocoBowl::registerEngine();
    game::registerGameEngine(Symbol(u"fishSwap"), &fishSwap::makeEngine);
    iceCreamParlour::registerEngine();
    pirates::registerEngine();
    pufferPopper::registerEngine();
    stoneStacker::registerEngine();
    waterWords::registerEngine();
}
