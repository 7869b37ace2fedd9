#include "bindings/BuiltinLookups.h"

#include "framework/Framework.h"
#include "framework/GameEngine.h"

namespace bindings {

bool failNotFound(bang::BuiltinArguments& arguments, const char16_t* what, const String& name) {
    String detail(what);
    detail.concat(u" not found: ");
    detail.concat(name);
    return arguments.fail(detail);
}

Framework* requireFramework(bang::BuiltinArguments& arguments) {
    Framework* application = Framework::instance();
    if (!application) failNotFound(arguments, u"application", String(u"framework"));
    return application;
}

framework::GameEngine* requireGameEngine(bang::BuiltinArguments& arguments) {
    framework::GameEngine* engine = framework::currentGameEngine();
    if (!engine) failNotFound(arguments, u"game engine", String(u"current"));
    return engine;
}

}  // namespace bindings
