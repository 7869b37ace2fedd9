/*
 * Builds an island's lighting from its saved description and gives the colours for its two kinds.
 * parseLighting picks the kind from the "type" symbol and falls back to a default LightingConstant
 * with a warning. write puts "type" first, and each kind adds its own keys. The glow-worm cave
 * keeps no state: every colour query asks the progression for the current stage and reads a fixed
 * table row.
 */
#include "island/Lighting.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "error/ErrorReport.h"
#include "island/GameServices.h"

namespace island {

namespace {

// Each key is a function-local static, made on first use rather than at program start.
const Symbol& lightingTypeKey() {
    static const Symbol key(u"type");
    return key;
}
const Symbol& lightingColorKey() {
    static const Symbol key(u"color");
    return key;
}
const Symbol& constantType() {
    static const Symbol type(u"constant");
    return type;
}
const Symbol& lightingGlowwormCaveType() {
    static const Symbol type(u"glowwormCave");
    return type;
}

// One row of the cave's brightness: the object tint, the scene colour and the glow that the
// backdrop blends by.
struct CaveStage {
    Color object;
    Color scene;
    float glow;
};

const CaveStage& caveStage() {
    // The rows are ordered by stage, darkest first. stage() only returns 0 to 3, so the index
    // stays within the four rows.
    static const CaveStage stages[4] = {
        {Color(0.5f, 0.5f, 0.5f, 1.0f), Color(0.2f, 0.2f, 0.2f, 1.0f), 0.0f},
        {Color(0.75f, 0.75f, 0.75f, 1.0f), Color(0.4f, 0.4f, 0.4f, 1.0f), 0.2f},
        {Color(0.85f, 0.85f, 0.85f, 1.0f), Color(0.8f, 0.8f, 0.8f, 1.0f), 0.6f},
        {Color(1.0f, 1.0f, 1.0f, 1.0f), Color(1.0f, 1.0f, 1.0f, 1.0f), 1.0f},
    };
    return stages[LightingGlowwormCave::stage()];
}

}  // namespace

void Lighting::write(bang::Dictionary& dictionary) const {
    dictionary.insert(lightingTypeKey(), bang::Token(typeName()));
}

std::unique_ptr<Lighting> Lighting::parseLighting(const bang::Dictionary& dictionary) {
    static const char16_t* const reader = u"island::Lighting::parseLighting";
    Symbol type;
    // typed is false when the key is missing or is not a symbol; either way the warning below and
    // the default colour follow.
    const bool typed = bang::lookup(dictionary, lightingTypeKey(), bang::TYPE_SYMBOL, type, reader);
    if (typed && type == constantType()) {
        Color color;
        // An absent "color" leaves the default Color.
        bang::lookup(dictionary, lightingColorKey(), bang::TYPE_ARRAY, color, reader);
        return std::make_unique<LightingConstant>(color);
    }
    if (typed && type == lightingGlowwormCaveType()) return std::make_unique<LightingGlowwormCave>();
    error::warning(u"source/island/Lighting.cpp", __LINE__, "island::Lighting::parseLighting",
                   typed ? u"There is no island lighting of the type '" + type.toString() +
                               u"'; the island is lit white."
                         : String(u"An island lighting has no \"type\" symbol; the island is lit white."),
                   false);
    return std::make_unique<LightingConstant>();
}

// ---- constant -----------------------------------------------------------------------------------

void LightingConstant::write(bang::Dictionary& dictionary) const {
    // The base writes "type" from typeName, so the written type always matches the kind that
    // parseLighting makes when it reads the description back.
    Lighting::write(dictionary);
    dictionary.insert(lightingColorKey(), m_color.toArray());
}

Symbol LightingConstant::typeName() const { return constantType(); }

// ---- the glow-worm cave -------------------------------------------------------------------------

Symbol LightingGlowwormCave::typeName() const { return lightingGlowwormCaveType(); }

int LightingGlowwormCave::stage() {
    static const Symbol startWaterfall(u"startWaterfall");
    static const Symbol caveCrystals(u"caveCrystals");
    static const Symbol caveFireflies(u"caveFireflies");
    const GameServices& services = gameServices();
    const std::uint32_t current = services.currentTaskIndex();
    // The latest task is tested first, so the highest stage passed wins. For example, with the
    // current index at 5, startWaterfall at 7 and caveCrystals at 3, the first test fails and the
    // second gives 2. A task counts as passed only when its index is strictly below the current
    // one.
    if (services.taskIndex(startWaterfall) < current) return 3;
    if (services.taskIndex(caveCrystals) < current) return 2;
    if (services.taskIndex(caveFireflies) < current) return 1;
    return 0;
}

// Like the colours below, this follows stage() at the moment of the call; the position and the
// island are not used.
float LightingGlowwormCave::glow() { return caveStage().glow; }

Color LightingGlowwormCave::objectColor(const math::Vector3D&, Island&) const { return caveStage().object; }

Color LightingGlowwormCave::sceneColor(const math::Vector3D&, Island&) const { return caveStage().scene; }

}  // namespace island
