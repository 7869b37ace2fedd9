/*
 * Fills two tables. registerInteractionQueries hands the query registry singleton one newly
 * allocated object of each of 67 query classes. registerDirectors maps each director's name symbol
 * to that class's make function. Nothing here checks for duplicates: each class and each name
 * appears once. A new kind therefore needs its header included above and a single add line placed
 * in alphabetical order.
 */
#include "interaction/InteractionRegistrations.h"

#include "interaction/AddItemInteractions.h"
#include "interaction/AdmireInteractions.h"
#include "interaction/BoatRepairInteractions.h"
#include "interaction/CarryingInteractions.h"
#include "interaction/ClimbItem.h"
#include "interaction/CrabInteractions.h"
#include "interaction/DiggingInteractions.h"
#include "interaction/Director.h"
#include "interaction/DirectorBuildRaft.h"
#include "interaction/DirectorCatchMoby.h"
#include "interaction/DirectorCaveFireflies.h"
#include "interaction/DirectorClearSpiders.h"
#include "interaction/DirectorCookForgetMeNots.h"
#include "interaction/DirectorDefault.h"
#include "interaction/DirectorDigCannon.h"
#include "interaction/DirectorGrowGemFlower.h"
#include "interaction/DirectorHatchTurtles.h"
#include "interaction/DirectorJellyfishDance.h"
#include "interaction/DirectorRepairBananaBoat.h"
#include "interaction/DirectorRepairPalace.h"
#include "interaction/DirectorRevealCrystals.h"
#include "interaction/DirectorSearchShipwreck.h"
#include "interaction/DirectorSnorkelLocket.h"
#include "interaction/DirectorStartWaterfall.h"
#include "interaction/DirectorTaskSkip.h"
#include "interaction/DirectorWindSong.h"
#include "interaction/GardenInteractions.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionAwaitUser.h"
#include "interaction/InteractionCelebrate.h"
#include "interaction/InteractionDesire.h"
#include "interaction/InteractionEat.h"
#include "interaction/InteractionHoratioEat.h"
#include "interaction/InteractionIdle.h"
#include "interaction/InteractionMoveRandom.h"
#include "interaction/InteractionMoveToAnimal.h"
#include "interaction/InteractionMoveToPosition.h"
#include "interaction/InteractionStartBlender.h"
#include "interaction/InteractionTakeFromMachine.h"
#include "interaction/ItemHandlingInteractions.h"
#include "interaction/RestInteractions.h"
#include "interaction/SawBoatInteraction.h"
#include "interaction/SnorkelInteractions.h"
#include "interaction/SwimInteraction.h"
#include "interaction/WindSongInteraction.h"

namespace interaction {

void registerInteractionQueries() {
    // One query per kind, alphabetical by kind, as the query table lists them.
    [[maybe_unused]] InteractionQueryRegistry& queryRegistry = InteractionQueryRegistry::instance();
    // The add-item queries come first, one for each container an animal can add an item to:
    // blender, cauldron and raft.
    queryRegistry.add(new InteractionQueryAddItemToBlender);
    queryRegistry.add(new InteractionQueryAddItemToCauldron);
    queryRegistry.add(new InteractionQueryAddItemToRaft);
    // The admire queries, one per admirable object, are kept in alphabetical order among
    // themselves like the rest.
    queryRegistry.add(new InteractionQueryAdmireBananaBoat);
    queryRegistry.add(new InteractionQueryAdmireCannon);
    queryRegistry.add(new InteractionQueryAdmireCauldron);
    queryRegistry.add(new InteractionQueryAdmireCrystals);
    queryRegistry.add(new InteractionQueryAdmireDoor);
    queryRegistry.add(new InteractionQueryAdmireFireflies);
    queryRegistry.add(new InteractionQueryAdmireGemFlower);
    queryRegistry.add(new InteractionQueryAdmireJellyfish);
    queryRegistry.add(new InteractionQueryAdmireLocket);
    queryRegistry.add(new InteractionQueryAdmireMoby);
    queryRegistry.add(new InteractionQueryAdmirePalace);
    queryRegistry.add(new InteractionQueryAdmirePirateScrolls);
    queryRegistry.add(new InteractionQueryAdmireRaft);
    queryRegistry.add(new InteractionQueryAdmireTurtles);
    queryRegistry.add(new InteractionQueryAdmireWaterfall);
    // Each add call passes a fresh heap object; the registry receives the pointer, and this
    // function keeps no copy of it.
    queryRegistry.add(new InteractionQueryAwaitUser);
    queryRegistry.add(new InteractionQueryBlowConch);
    queryRegistry.add(new InteractionQueryCelebrate);
    queryRegistry.add(new InteractionQueryClimbItem);
    queryRegistry.add(new InteractionQueryCrabHide);
    queryRegistry.add(new InteractionQueryCrabPinch);
    queryRegistry.add(new InteractionQueryDesire);
    queryRegistry.add(new InteractionQueryDig);
    queryRegistry.add(new InteractionQueryDonItem);
    queryRegistry.add(new InteractionQueryDrink);
    queryRegistry.add(new InteractionQueryEat);
    queryRegistry.add(new InteractionQueryFixBoat);
    queryRegistry.add(new InteractionQueryHammerBoat);
    queryRegistry.add(new InteractionQueryHitByItem);
    queryRegistry.add(new InteractionQueryHitItemWithMallet);
    queryRegistry.add(new InteractionQueryHoratioEat);
    queryRegistry.add(new InteractionQueryIdle);
    queryRegistry.add(new InteractionQueryJuggleItem);
    queryRegistry.add(new InteractionQueryLaunch);
    // The three move queries, whose classes are built in InteractionMoveRandom,
    // InteractionMoveToAnimal and InteractionMoveToPosition.
    queryRegistry.add(new InteractionQueryMoveRandom);
    queryRegistry.add(new InteractionQueryMoveToAnimal);
    queryRegistry.add(new InteractionQueryMoveToPosition);
    queryRegistry.add(new InteractionQueryPaintBoat);
    queryRegistry.add(new InteractionQueryPickUpItem);
    queryRegistry.add(new InteractionQueryPinched);
    queryRegistry.add(new InteractionQueryPlacePearl);
    queryRegistry.add(new InteractionQueryPlantSeed);
    queryRegistry.add(new InteractionQueryPlayInstrument);
    queryRegistry.add(new InteractionQueryPutDownItem);
    queryRegistry.add(new InteractionQueryPutDownRaftItem);
    queryRegistry.add(new InteractionQuerySatisfied);
    queryRegistry.add(new InteractionQuerySawBoat);
    queryRegistry.add(new InteractionQuerySit);
    queryRegistry.add(new InteractionQuerySleep);
    queryRegistry.add(new InteractionQuerySnorkel);
    queryRegistry.add(new InteractionQuerySnorkelAI);
    queryRegistry.add(new InteractionQueryStand);
    // The blender query that proposes blenders able to start; it reports that it serves GOAL_EAT.
    queryRegistry.add(new InteractionQueryStartBlender);
    queryRegistry.add(new InteractionQuerySwapRockets);
    queryRegistry.add(new InteractionQuerySwim);
    // The two machine queries, whose interactions share InteractionTakeFromMachine's flow of
    // walking, waiting and taking.
    queryRegistry.add(new InteractionQueryTakeFoodFromDispenser);
    queryRegistry.add(new InteractionQueryTakeMinibarDrink);
    queryRegistry.add(new InteractionQueryTaskSkip);
    queryRegistry.add(new InteractionQueryThrowItem);
    queryRegistry.add(new InteractionQueryUseCannonFlower);
    queryRegistry.add(new InteractionQueryWaterBalloonFight);
    queryRegistry.add(new InteractionQueryWaterPlant);
    queryRegistry.add(new InteractionQueryWindSong);
    queryRegistry.add(new InteractionQueryYawn);
}

// Each entry pairs a name symbol with a make function pointer, so the table holds factories rather
// than directors.
void registerDirectors() {
    // The default director, the task-skip director and one per quest.
    registerDirector(Symbol(u"default"), &DirectorDefault::make);
    // Like "default", the task-skip director is registered ahead of the quest directors.
    registerDirector(Symbol(u"taskSkip"), &DirectorTaskSkip::make);
    // The quest directors, one per quest name, follow in alphabetical order of their names.
    registerDirector(Symbol(u"buildRaft"), &DirectorBuildRaft::make);
    registerDirector(Symbol(u"catchMoby"), &DirectorCatchMoby::make);
    registerDirector(Symbol(u"caveFireflies"), &DirectorCaveFireflies::make);
    registerDirector(Symbol(u"clearSpiders"), &DirectorClearSpiders::make);
    registerDirector(Symbol(u"cookForgetMeNots"), &DirectorCookForgetMeNots::make);
    registerDirector(Symbol(u"digCannon"), &DirectorDigCannon::make);
    registerDirector(Symbol(u"growGemFlower"), &DirectorGrowGemFlower::make);
    registerDirector(Symbol(u"hatchTurtles"), &DirectorHatchTurtles::make);
    registerDirector(Symbol(u"jellyfishDance"), &DirectorJellyfishDance::make);
    registerDirector(Symbol(u"repairBananaBoat"), &DirectorRepairBananaBoat::make);
    registerDirector(Symbol(u"repairPalace"), &DirectorRepairPalace::make);
    registerDirector(Symbol(u"revealCrystals"), &DirectorRevealCrystals::make);
    registerDirector(Symbol(u"searchShipwreck"), &DirectorSearchShipwreck::make);
    registerDirector(Symbol(u"snorkelLocket"), &DirectorSnorkelLocket::make);
    registerDirector(Symbol(u"startWaterfall"), &DirectorStartWaterfall::make);
    registerDirector(Symbol(u"windSong"), &DirectorWindSong::make);
}

}  // namespace interaction
