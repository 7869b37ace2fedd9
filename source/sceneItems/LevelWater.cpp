/*
 * Builds a level's water from its settings. The waves object is made first, so the caller always
 * receives one; it is filled from the dictionary only when the key is present and holds a
 * dictionary.
 */
#include "sceneItems/LevelWater.h"

#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "misc/Log.h"
#include "water/Waves.h"

namespace video {

water::Waves* makeWaves(const bang::Dictionary& settings, Symbol key) {
    static const char16_t* const reader = u"video::makeWaves";
    auto* waves = new water::Waves();
    if (!settings.lookup(key)) {
        logReport(String(reader) + u": the settings hold no water under '" + key.toString() +
                  u"'; the water keeps its defaults");
        return waves;
    }
    // A value of another type is reported by the look-up.
    bang::Dictionary definition;
    // On a value of the wrong type the waves stay at their defaults, as with an absent key.
    if (bang::lookup(settings, key, bang::TYPE_DICT, definition, reader))
        waves->read(Database::defaultDatabase(), definition);
    return waves;
}

}  // namespace video
