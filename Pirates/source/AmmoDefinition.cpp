/*
 * Reads one ammunition kind from a dictionary. Each field is looked up under a key of its own name
 * with the type it expects: number, symbol or script array. All lookups go through the same call,
 * with the reader's name given for reporting. The per-shot projectile count and the per-packet
 * shot count are then capped.
 */
#include "Pirates/source/AmmoDefinition.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "misc/Log.h"

namespace pirates {

namespace {

// A count above the cap is logged with the kind's name and cut to the cap: with a cap of 4, a
// count of 6 is reported and becomes 4. A count at or under the cap is left alone.
void limitCount(std::uint32_t& count, std::uint32_t most, const char16_t* key, Symbol kind) {
    if (count <= most) return;
    logReportf(u"pirates::AmmoDefinition::read: '%s' of '%s' is %u, more than %u; %u", key,
               kind.toNonNullString().text(), count, most, most);
    count = most;
}

}  // namespace

void AmmoDefinition::read(const bang::Dictionary& dictionary) {
    static const char16_t* const reader = u"pirates::AmmoDefinition::read";
    // The three helpers differ only in the expected type; auto& lets one lambda fill fields of
    // different types.
    const auto number = [&](const char16_t* key, auto& field) {
        bang::lookup(dictionary, Symbol(key), bang::TYPE_NUM, field, reader);
    };
    const auto symbol = [&](const char16_t* key, auto& field) {
        bang::lookup(dictionary, Symbol(key), bang::TYPE_SYMBOL, field, reader);
    };
    const auto script = [&](const char16_t* key, bang::Array& field) {
        bang::lookup(dictionary, Symbol(key), bang::TYPE_ARRAY, field, reader);
    };
    symbol(u"name", name);
    number(u"radius", radius);
    number(u"firingDelay", firingDelay);
    number(u"firingSpeed", firingSpeed);
    symbol(u"autoFire", autoFire);
    number(u"maxCannonAngle", maxCannonAngle);
    symbol(u"icon", icon);
    number(u"artScale", artScale);
    symbol(u"skeleton", skeleton);
    symbol(u"tailTexture", tailTexture);
    number(u"tailDuration", tailDuration);
    number(u"tailWidthStart", tailWidthStart);
    number(u"tailWidthEnd", tailWidthEnd);
    symbol(u"reticle", reticle);
    symbol(u"reticleDim", reticleDim);
    symbol(u"expiresOnContact", expiresOnContact);
    symbol(u"expiresInWater", expiresInWater);
    number(u"damage", damage);
    number(u"packetsPerBarrel", packetsPerBarrel);
    number(u"projectilesPerShot", projectilesPerShot);
    number(u"shotsPerPacket", shotsPerPacket);
    number(u"shotDelay", shotDelay);
    script(u"fireScript", fireScript);
    script(u"splatScript", splatScript);
    script(u"splashScript", splashScript);
    script(u"flightScript", flightScript);
    number(u"flightScriptDelay", flightScriptDelay);
    // The caps run after every lookup, so they see the value just read, and after name, so the
    // report can name the kind.
    limitCount(projectilesPerShot, MAX_PROJECTILES_PER_SHOT, u"projectilesPerShot", name);
    limitCount(shotsPerPacket, MAX_SHOTS_PER_PACKET, u"shotsPerPacket", name);
}

}  // namespace pirates
