/*
 * Scripts reach the event log and particle effects through these handlers. reportEvent and
 * reportData add an event to the single BetaLog instance. The particle handlers pop a name and
 * position, build a system from the running script's asset database and hand it to a render group.
 * The clear handlers empty the game display, the group named "framework" or a group named by the
 * script. A system stays in a unique_ptr until a group takes it, so a failed lookup destroys it
 * rather than leaving it unowned.
 */
#include "bindings/EffectBuiltins.h"

#include <memory>

#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bindings/BuiltinLookups.h"
#include "framework/BetaLog.h"
#include "math/Color.h"
#include "math/Vector2D.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "video/RenderGroup.h"

namespace bindings {

using bang::BuiltinArguments;
using bang::Token;

namespace {

// Passed as the context to every option lookup in particleSystemV.
constexpr const char16_t* PARTICLE_OPTIONS = u"particle system options";

// Pops ypos, xpos and the name (in that order) and makes a particle system of
// the running script's database there; null after a report.
std::unique_ptr<ParticleSystem> popParticleSystem(BuiltinArguments& arguments) {
    // Popped in stack order, so ypos is on top and a script pushes name, xpos, ypos; both default
    // to 0 only until the pops succeed.
    float y = 0.0f, x = 0.0f;
    Symbol name;
    if (!arguments.popNumber(u"ypos", y) || !arguments.popNumber(u"xpos", x) || !arguments.popSymbol(u"name", name))
        return nullptr;
    KorveldDatabase* assets = requireScriptAssets(arguments);
    if (!assets) return nullptr;
    // A name the factory does not hold gives its placeholder, which it reports.
    ParticleSystemDefinition* definition = assets->particleSystemFactory()->particleSystemDefinition(name);
    return std::unique_ptr<ParticleSystem>(definition->createAt(math::Vector2D(x, y), 0.0f));
}

// Deletes everything in the group, when there is one.
void clearDisplay(video::RenderGroup* group) {
    // A null group, left when the lookup fails, makes clearing a no-op.
    if (group) group->deleteRenderables();
}

}  // namespace

void builtin_reportEvent(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_reportEvent");
    Symbol event;
    if (!arguments.popSymbol(u"event", event)) return;
    // An event without data is logged with an empty symbol as its value.
    BetaLog::instance()->addEvent(event, Token(Symbol::empty()));
}

void builtin_reportData(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_reportData");
    Token value;
    Symbol event;
    // The value is on top of the stack, so a script pushes the event name first and the value
    // after it; a failed pop logs nothing.
    if (!arguments.pop(value) || !arguments.popSymbol(u"event", event)) return;
    // A symbol is kept as a name, not as something to run.
    if (value.type() == bang::TYPE_SYMBOL) value.setExecutable(false);
    BetaLog::instance()->addEvent(event, value);
}

void builtin_particleSystem(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_particleSystem");
    std::unique_ptr<ParticleSystem> system = popParticleSystem(arguments);
    if (!system) return;
    if (video::RenderGroup* display = requireGameDisplay(arguments)) display->add(system.release());
}

void builtin_particleSystemV(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_particleSystemV");
    bang::Dictionary options;
    if (!arguments.popDictionary(u"args", options)) return;
    std::unique_ptr<ParticleSystem> system = popParticleSystem(arguments);
    if (!system) return;
    Symbol displayName;
    const bool named = bang::lookup(options, Symbol(u"display"), bang::TYPE_SYMBOL, displayName, PARTICLE_OPTIONS);
    Color color;   // opaque white until read
    if (bang::lookup(options, Symbol(u"color"), bang::TYPE_ARRAY, color, PARTICLE_OPTIONS)) system->setColor(color);
    // The display key is read before the colour is set, but the group is resolved only afterwards;
    // if that fails, the coloured system is destroyed with its unique_ptr.
    video::RenderGroup* display = named ? requireRenderGroup(arguments, displayName) : requireGameDisplay(arguments);
    if (display) display->add(system.release());
}

void builtin_clearGameEffects(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_clearGameEffects");
    clearDisplay(requireGameDisplay(arguments));
}

void builtin_clearFrameworkEffects(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_clearFrameworkEffects");
    // Fixed name, so unlike clearEffects this takes nothing from the stack.
    clearDisplay(requireRenderGroup(arguments, Symbol(u"framework")));
}

void builtin_clearEffects(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_clearEffects");
    Symbol name;
    // A missing or non-symbol name ends the call before any group is looked up.
    if (arguments.popSymbol(u"name", name)) clearDisplay(requireRenderGroup(arguments, name));
}

}  // namespace bindings
