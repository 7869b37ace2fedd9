/*
 * Runs the band-song quest as a state machine over states 0 to 6. checkState moves the state on
 * conditions and timers: 0 to 3 once all four play, 3 to 1 after the guitar part, and 1 to 2 or 4
 * after the band part. enterState starts each state's sound and asks the band again for
 * PlayInstrument with flags that differ by state. handleInput moves the waiting states 2 and 4 on
 * a press near the monkey, and complete sets 6. m_songIndex rises only when a band part ends, and
 * it picks the verse row for both sounds and both timers.
 */
#include "interaction/DirectorWindSong.h"

#include "animal/Accessory.h"
#include "animal/Animal.h"
#include "animal/Horatio.h"
#include "animal/Monkey.h"
#include "audio/Music.h"
#include "audio/Player.h"
#include "bang/Database.h"
#include "error/ErrorReport.h"
#include "framework/InputEvent.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "interaction/WindSongInteraction.h"
#include "island/Island.h"
#include "item/Item.h"
#include "video/Camera.h"

namespace interaction {

namespace {

// One verse: the sound names, plus the seconds state 3 waits for the guitar part (guitarLength)
// and state 1 waits for the band part (bandLength).
struct WindSongVerse {
    const char16_t* guitarSound;
    float guitarLength;
    const char16_t* bandSound;
    float bandLength;
};

// Indexed by m_songIndex; for example, verse 0 waits 6 seconds on the guitar, then 3 on the band.
const WindSongVerse WIND_SONG_VERSES[DirectorWindSong::VERSE_COUNT] = {
    {u"windSongGuitar0", 6.0f, u"windSongBand0", 3.0f},
    {u"windSongGuitar1", 4.0f, u"windSongBand1", 2.5f},
    {u"windSongGuitar2", 4.0f, u"windSongBand2", 2.5f},
};

// A press this near the monkey's projected position (squared, in pixels) plays on.
constexpr float WIND_SONG_CLICK_RADIUS_SQUARED = 10000.0f;

const Symbol& playInstrumentName() {
    static const Symbol name(u"playInstrument");
    return name;
}

// False for a null animal or one with no current interaction.
bool isInInteractionNamed(const animal::Animal* animal, const Symbol& name) {
    const Interaction* current = animal ? animal->currentInteraction() : nullptr;
    return current && current->name() == name;
}

}  // namespace

DirectorWindSong::DirectorWindSong(InteractionManager& manager) : QuestDirector(manager, StartAnimals::LEAVE) {
    if (item::Item* maracas = questItem(Symbol(u"maracas"))) maracas->setSpecial(false);
    idleAllAnimals();
}

Symbol DirectorWindSong::name() const { return Symbol(u"windSong"); }

Director* DirectorWindSong::make(InteractionManager& manager) { return new DirectorWindSong(manager); }

// The helper returns false for a null animal, so the && stops before animal is dereferenced.
bool DirectorWindSong::isPlaying(const animal::Animal* animal) {
    return isInInteractionNamed(animal, playInstrumentName()) && animal->hasUsableAccessory();
}

void DirectorWindSong::begin() {
    // Removes every item with one of the four instrument names.
    for (const char16_t* name : {u"congas", u"guitar", u"maracas", u"steelDrums"}) removeItemsNamed(Symbol(name));
}

void DirectorWindSong::complete() {
    // Band members that are missing come back null and are skipped. begin then removes the
    // instruments, and state 6 idles all animals through enterState.
    animal::Animal* const band[] = {monkey(), crab(), hannah(), horatio()};
    for (animal::Animal* animal : band)
        if (animal) animal->dropAllAccessories();
    begin();
    removeItemsNamed(Symbol(u"bananaBoat"));
    setState(6);
}

void DirectorWindSong::playSongSound(Symbol sound) {
    if (audio::Player::exists()) audio::Player::instance()->playSound(Database::defaultDatabase(), sound, 0);
}

// Looks for the instrument among the items the animal carries first, matched by definition name.
// Only then does it fall back to the quest item of that name.
void DirectorWindSong::requestPlay(animal::Animal* animal, const char16_t* instrument, bool flag) {
    if (!animal) return;
    const Symbol instrumentName(instrument);
    island::Object* played = nullptr;
    for (animal::Accessory* accessory : animal->accessories()) {
        item::Item* carried = accessory->item();
        if (carried && carried->definitionName() == instrumentName) {
            played = carried;
            break;
        }
    }
    if (!played) played = questItem(instrumentName);
    if (!played) return;
    InteractionArgsPlayInstrument args(animal, played, -1.0f, flag);
    requestInteraction(playInstrumentName(), args, INTERRUPT_DIRECTOR);
}

// The monkey gets its own flag, while the crab, hannah and horatio share the other.
void DirectorWindSong::requestBandPlay(bool monkeyFlag, bool othersFlag) {
    requestPlay(monkey(), u"guitar", monkeyFlag);
    requestPlay(crab(), u"maracas", othersFlag);
    requestPlay(hannah(), u"steelDrums", othersFlag);
    requestPlay(horatio(), u"congas", othersFlag);
}

void DirectorWindSong::checkState() {
    switch (state()) {
    case 0:
        // Goes straight from 0 to 3, so the song opens with verse 0's guitar part.
        if (isPlaying(monkey()) && isPlaying(crab()) && isPlaying(hannah()) && isPlaying(horatio())) setState(3);
        break;
    case 1:
        // Trace: index 0 after 3 seconds gives played 0, index 1 and state 2. Index 2 after 2.5
        // seconds gives played 2, index 3 and state 4. The bound check keeps the table read in
        // range.
        if (m_songIndex < VERSE_COUNT && timeInState() > WIND_SONG_VERSES[m_songIndex].bandLength) {
            const std::int32_t played = m_songIndex++;
            setState(played < VERSE_COUNT - 1 ? 2 : 4);
        }
        break;
    case 3:
        // When the guitar part's time is up, the band part of the same verse starts.
        if (m_songIndex < VERSE_COUNT && timeInState() > WIND_SONG_VERSES[m_songIndex].guitarLength) setState(1);
        break;
    default:
        break;
    }
}

void DirectorWindSong::choosePass() {
    // The band is gathered only while it forms.
    if (state() != 0) return;
    animal::Monkey* monkey = this->monkey();
    // Nothing happens until the monkey holds the guitar.
    if (!monkey || !monkey->hasHeldNamed(Symbol(u"guitar"))) return;
    const struct {
        animal::Animal* animal;
        const char16_t* instrument;
    } others[] = {{crab(), u"maracas"}, {hannah(), u"steelDrums"}, {horatio(), u"congas"}};
    // Each member that is not playing yet is asked to play with its own instrument and the flag
    // set.
    for (const auto& other : others)
        if (other.animal && !isInInteractionNamed(other.animal, playInstrumentName()))
            requestPlay(other.animal, other.instrument, true);
    if (!isInInteractionNamed(monkey, playInstrumentName())) {
        // The monkey plays whatever firstHeld returns, not an item looked up by name.
        InteractionArgsPlayInstrument args(monkey, monkey->firstHeld(), -1.0f, true);
        requestInteraction(playInstrumentName(), args, INTERRUPT_DIRECTOR);
    }
}

bool DirectorWindSong::handleInput(const framework::Event& event) {
    // Non-press events, and every event in state 0, go to the base class. Every other press is
    // consumed, including presses far from the monkey or in states 1, 3, 5 and 6.
    if (event.kind() != framework::Event::MOUSE_BUTTON_DOWN || state() == 0) return QuestDirector::handleInput(event);
    if (state() == 2 || state() == 4) {
        island::Island* island = currentIsland();
        animal::Monkey* monkey = this->monkey();
        if (island && monkey) {
            // Compares the squared distance from the monkey's screen point to the press. For
            // example, an offset of (60, 70) gives 3600 + 4900 = 8500, which is under 10000, so
            // the song plays on.
            const math::Vector2D offset = island->camera().project(monkey->position()) - event.position();
            if (offset.x * offset.x + offset.y * offset.y < WIND_SONG_CLICK_RADIUS_SQUARED)
                setState(state() == 2 ? 3 : 5);
        }
    }
    return true;
}

void DirectorWindSong::enterState(std::int32_t newState) {
    switch (newState) {
    case 1:
        // The index is clamped to the last verse, so the table read stays in range whatever
        // m_songIndex holds.
        playSongSound(Symbol(WIND_SONG_VERSES[m_songIndex < VERSE_COUNT ? m_songIndex : VERSE_COUNT - 1].bandSound));
        // During the band part the monkey gets true and the others false. State 3 swaps these, and
        // states 2 and 4 give true to all.
        requestBandPlay(true, false);
        break;
    case 2:
    case 4:
        requestBandPlay(true, true);
        break;
    case 3:
        playSongSound(
            Symbol(WIND_SONG_VERSES[m_songIndex < VERSE_COUNT ? m_songIndex : VERSE_COUNT - 1].guitarSound));
        requestBandPlay(false, true);
        break;
    case 5: {
        // Starts the "windSong" music, aborts whatever hannah and horatio are doing, then requests
        // the windSong interaction with the four animals and the quest's steel drums and congas.
        audio::MusicManager::instance()->play(Symbol(u"windSong"), false, 0.0f);
        for (animal::Animal* player : {static_cast<animal::Animal*>(hannah()), static_cast<animal::Animal*>(horatio())})
            if (player && player->currentInteraction()) player->currentInteraction()->abort();
        InteractionArgsWindSong args(monkey(), crab(), hannah(), horatio(), questItem(Symbol(u"steelDrums")),
                                     questItem(Symbol(u"congas")));
        requestOrWarn(Symbol(u"windSong"), args,
                      String(u"requestInteraction( queryWindSong, InteractionArgsWindSong( monkey(), crab(), hannah(), "
                             u"horatio(), *steelDrums, *congas ), INTERRUPT_DIRECTOR )"));
        break;
    }
    case 6:
        // Reached through complete.
        idleAllAnimals();
        break;
    default:
        break;
    }
}

bool DirectorWindSong::instruction(String& text, math::Vector2D& point) {
    // Passes state() <= 4 to settingInstruction with the setting "windSong" and the point (400,
    // 400).
    return settingInstruction(state() <= 4, Symbol(u"windSong"), math::Vector2D(400.0f, 400.0f), text, point);
}

}  // namespace interaction
