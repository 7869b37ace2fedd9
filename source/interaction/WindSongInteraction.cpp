/*
 * Carries out the wind-song finale. Validation takes the argument record, checks that all four
 * musicians and both given instruments are present, that the first two carry a guitar and maracas
 * and that the last two are available and free, and then returns a fresh record. The interaction
 * built from that record queues each musician playing its instrument. It adds up the time passed
 * in update, and readyForTaskComplete turns true after SECONDS_BEFORE_READY until the
 * task-complete screen finishes it.
 */
#include "interaction/WindSongInteraction.h"

#include "animal/Accessory.h"
#include "animal/Animal.h"
#include "interaction/ItemHandlingInteractions.h"
#include "item/Item.h"

namespace interaction {

namespace {

// The first item of the name attached to the musician in any way (held, worn
// or fixed); null when none.
item::Item* windSongAttachedItem(const animal::Animal& musician, Symbol name) {
    // Accessories without an item are skipped, and the first match in accessory order wins.
    for (const animal::Accessory* accessory : musician.accessories())
        if (accessory->item() && accessory->item()->definitionName() == name) return accessory->item();
    return nullptr;
}

// A function-local static is built once, on first use, so the symbol never depends on the order in
// which globals of other files are initialised.
const Symbol& windSongGuitar() {
    static const Symbol GUITAR(u"guitar");
    return GUITAR;
}

const Symbol& windSongMaracas() {
    static const Symbol MARACAS(u"maracas");
    return MARACAS;
}

}  // namespace

void InteractionArgsWindSong::assignParticipants(Interaction& interaction) {
    // Musicians join in record order, and a null one is skipped rather than assigned.
    for (animal::Animal* musician : {first, second, third, fourth})
        if (musician) interaction.assignParticipant(musician);
}

Symbol InteractionQueryWindSong::name() const {
    static const Symbol registered(u"windSong");
    return registered;
}

InteractionArgs* InteractionQueryWindSong::validate(InteractionArgs& args, std::int32_t level) {
    // The cast gives null for a record of any other type, so a foreign record is refused here
    // rather than misread.
    auto* record = dynamic_cast<InteractionArgsWindSong*>(&args);
    if (!record || !record->first || !record->second || !record->third || !record->fourth ||
        !record->thirdInstrument || !record->fourthInstrument)
        return nullptr;
    // The checks short-circuit, so an unavailable musician's accessories are never searched.
    const bool bandReady = record->first->isAvailable(level) && windSongAttachedItem(*record->first, windSongGuitar()) &&
                           record->second->isAvailable(level) &&
                           windSongAttachedItem(*record->second, windSongMaracas()) &&
                           record->third->isAvailable(level) && !record->third->holdsSpecialItem() &&
                           record->fourth->isAvailable(level) && !record->fourth->holdsSpecialItem();
    if (!bandReady) return nullptr;
    // The caller gets a new record holding the same pointers, not the one passed in.
    return new InteractionArgsWindSong(record->first, record->second, record->third, record->fourth,
                                       record->thirdInstrument, record->fourthInstrument);
}

Interaction* InteractionQueryWindSong::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionWindSong, InteractionArgsWindSong>(args, userInitiated);
}

InteractionWindSong::InteractionWindSong(InteractionArgsWindSong* args, bool userInitiated)
    : Interaction(args, userInitiated), m_musicians{args->first, args->second, args->third, args->fourth} {
    // The guitar and maracas are looked up again at construction, because the record holds only
    // the third and fourth instruments. One that has gone since validation comes back null and is
    // skipped below.
    item::Item* instruments[4] = {windSongAttachedItem(*args->first, windSongGuitar()),
                                  windSongAttachedItem(*args->second, windSongMaracas()), args->thirdInstrument,
                                  args->fourthInstrument};
    for (int i = 0; i < 4; ++i)
        if (instruments[i]) queuePlayingInstrument(*m_musicians[i], instruments[i], -1.0f, false);
}

// A temporary query supplies the name, so the interaction and its query share one registered
// symbol.
Symbol InteractionWindSong::name() const { return InteractionQueryWindSong().name(); }

void InteractionWindSong::update(float dt) {
    m_elapsed += dt;
    Interaction::update(dt);
}

// The comparison is strict: at exactly 3.0 seconds the song is not yet ready. Once finish() has
// run it stays unready for good.
bool InteractionWindSong::readyForTaskComplete() { return !isFinished() && m_elapsed > SECONDS_BEFORE_READY; }

}  // namespace interaction
