#include "bindings/ShapeDeviceBuiltins.h"

#include <cstdio>
#include <string>

#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bindings/BuiltinLookups.h"
#include "framework/Framework.h"
#include "shape/ShapeManager.h"

namespace bindings {

using bang::BuiltinArguments;

void builtin_defineShape(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_defineShape");
    bang::Dictionary definition;
    if (!arguments.popDictionary(u"dict", definition)) return;
    // A definition without a name is refused by the manager, with a log line.
    if (KorveldDatabase* assets = requireScriptAssets(arguments)) assets->shapeManager()->addShape(definition);
}

void builtin_freeGraphicsDeviceMemory(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_freeGraphicsDeviceMemory");
    if (Framework* application = requireFramework(arguments)) application->unloadTextures();
}

void builtin_error(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_error");
    String message;
    if (!arguments.popString(u"message", message)) return;
    // The text as it is (in UTF-8): no prefix, no line end, no formatting.
    const std::string text = message.toUtf8();
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace bindings
