#include "bindings/EngineBuiltins.h"

#include <array>
#include <utility>

#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bindings/ClockBuiltins.h"
#include "bindings/CoordinateBuiltins.h"
#include "bindings/FrameworkBuiltins.h"
#include "framework/EngineBuiltins.h"

namespace bindings {

namespace {

// Registration order. A family that is built puts its handlers into its rows.
const EngineBuiltin ENGINE_BUILTINS[ENGINE_BUILTIN_COUNT] = {
    {u"documentsPath", "builtin_documentsPath", builtin_documentsPath},   // framework and game engine
    {u"isValidDatabase", "builtin_isValidDatabase", builtin_isValidDatabase},   // framework and game engine
    {u"frameworkRead", "builtin_frameworkRead", builtin_frameworkRead},   // framework and game engine
    {u"gameEngineRead", "builtin_gameEngineRead", builtin_gameEngineRead},   // framework and game engine
    {u"gameEngineWrite", "builtin_gameEngineWrite", builtin_gameEngineWrite},   // framework and game engine
    {u"gameEngineName", "builtin_gameEngineName", builtin_gameEngineName},   // framework and game engine
    {u"gameEngineLoadOptions", "builtin_gameEngineLoadOptions", builtin_gameEngineLoadOptions},   // framework and game engine
    {u"gameEngineSaveOptions", "builtin_gameEngineSaveOptions", builtin_gameEngineSaveOptions},   // framework and game engine
    {u"levelInit", "builtin_levelInit", builtin_levelInit},   // framework and game engine
    {u"levelRestart", "builtin_levelRestart", builtin_levelRestart},   // framework and game engine
    {u"levelBegin", "builtin_levelBegin", builtin_levelBegin},   // framework and game engine
    {u"loadedLevelFilename", "builtin_loadedLevelFilename", builtin_loadedLevelFilename},   // framework and game engine
    {u"setLoadedLevelFilename", "builtin_setLoadedLevelFilename", builtin_setLoadedLevelFilename},   // framework and game engine
    {u"localTime", "builtin_localTime", builtin_localTime},   // clock, display and input
    {u"capFramerate", "builtin_capFramerate", builtin_capFramerate},   // clock, display and input
    {u"isFramerateCapped", "builtin_isFramerateCapped", builtin_isFramerateCapped},   // clock, display and input
    {u"mouseX", "builtin_mouseX", builtin_mouseX},   // clock, display and input
    {u"mouseY", "builtin_mouseY", builtin_mouseY},   // clock, display and input
    {u"resolutionX", "builtin_resolutionX", builtin_resolutionX},   // clock, display and input
    {u"resolutionY", "builtin_resolutionY", builtin_resolutionY},   // clock, display and input
    {u"resolution", "builtin_resolution", builtin_resolution},   // clock, display and input
    {u"screenCenterX", "builtin_screenCenterX", builtin_screenCenterX},   // clock, display and input
    {u"screenCenterY", "builtin_screenCenterY", builtin_screenCenterY},   // clock, display and input
    {u"screenCenter", "builtin_screenCenter", builtin_screenCenter},   // clock, display and input
    {u"quit", "builtin_quit", builtin_quit},   // clock, display and input
    {u"screenPositionToPan", "builtin_screenPositionToPan", nullptr},   // sound and music
    {u"play", "builtin_play", nullptr},   // sound and music
    {u"playV", "builtin_playV", nullptr},   // sound and music
    {u"loop", "builtin_loop", nullptr},   // sound and music
    {u"queue", "builtin_queue", nullptr},   // sound and music
    {u"queueV", "builtin_queueV", nullptr},   // sound and music
    {u"stopAllSound", "builtin_stopAllSound", nullptr},   // sound and music
    {u"soundscapePlay", "builtin_soundscapePlay", nullptr},   // sound and music
    {u"soundscapeFadeOut", "builtin_soundscapeFadeOut", nullptr},   // sound and music
    {u"musicStart", "builtin_musicStart", nullptr},   // sound and music
    {u"musicMute", "builtin_musicMute", nullptr},   // sound and music
    {u"musicUnmute", "builtin_musicUnmute", nullptr},   // sound and music
    {u"musicStop", "builtin_musicStop", nullptr},   // sound and music
    {u"volume", "builtin_volume", nullptr},   // sound and music
    {u"setVolume", "builtin_setVolume", nullptr},   // sound and music
    {u"soundEffectsVolume", "builtin_soundEffectsVolume", nullptr},   // sound and music
    {u"setSoundEffectsVolume", "builtin_setSoundEffectsVolume", nullptr},   // sound and music
    {u"musicVolume", "builtin_musicVolume", nullptr},   // sound and music
    {u"setMusicVolume", "builtin_setMusicVolume", nullptr},   // sound and music
    {u"fullScreenEnabled", "builtin_fullScreenEnabled", builtin_fullScreenEnabled},   // clock, display and input
    {u"reportEvent", "builtin_reportEvent", nullptr},   // event log and effects
    {u"reportData", "builtin_reportData", nullptr},   // event log and effects
    {u"particleSystem", "builtin_particleSystem", nullptr},   // event log and effects
    {u"particleSystemV", "builtin_particleSystemV", nullptr},   // event log and effects
    {u"clearGameEffects", "builtin_clearGameEffects", nullptr},   // event log and effects
    {u"clearFrameworkEffects", "builtin_clearFrameworkEffects", nullptr},   // event log and effects
    {u"clearEffects", "builtin_clearEffects", nullptr},   // event log and effects
    {u"readDict", "builtin_readDict", nullptr},   // pages, widget attributes and layers
    {u"writeDict", "builtin_writeDict", nullptr},   // pages, widget attributes and layers
    {u"readDictPathed", "builtin_readDictPathed", nullptr},   // pages, widget attributes and layers
    {u"writeDictPathed", "builtin_writeDictPathed", nullptr},   // pages, widget attributes and layers
    {u"pageEnter", "builtin_pageEnter", nullptr},   // pages, widget attributes and layers
    {u"pageExit", "builtin_pageExit", nullptr},   // pages, widget attributes and layers
    {u"pageExists", "builtin_pageExists", nullptr},   // pages, widget attributes and layers
    {u"setPageState", "builtin_setPageState", nullptr},   // pages, widget attributes and layers
    {u"pageState", "builtin_pageState", nullptr},   // pages, widget attributes and layers
    {u"pageSetPosition", "builtin_pageSetPosition", nullptr},   // pages, widget attributes and layers
    {u"layerShow", "builtin_layerShow", nullptr},   // pages, widget attributes and layers
    {u"layerHide", "builtin_layerHide", nullptr},   // pages, widget attributes and layers
    {u"gameCenter", "builtin_gameCenter", builtin_gameCenter},   // framework and game engine
    {u"widget", "builtin_widget", nullptr},   // widget makers
    {u"dropWidget", "builtin_dropWidget", nullptr},   // widget makers
    {u"page", "builtin_pageWidget", nullptr},   // widget makers
    {u"soundscape", "builtin_soundscape", nullptr},   // widget makers
    {u"spline2DWidget", "builtin_spline2DWidget", nullptr},   // widget makers
    {u"pushButton", "builtin_pushButtonWidget", nullptr},   // widget makers
    {u"radioButton", "builtin_radioButton", nullptr},   // widget makers
    {u"box", "builtin_boxWidget", nullptr},   // widget makers
    {u"checkButton", "builtin_checkButton", nullptr},   // widget makers
    {u"scaler", "builtin_scalerWidget", nullptr},   // widget makers
    {u"titleBar", "builtin_titleBar", nullptr},   // widget makers
    {u"clipArea", "builtin_clipArea", nullptr},   // widget makers
    {u"drawArea", "builtin_drawWidget", nullptr},   // widget makers
    {u"multiLine", "builtin_multiLine", nullptr},   // widget makers
    {u"variable", "builtin_variable", nullptr},   // widget makers
    {u"animatedContainer", "builtin_animatedContainer", nullptr},   // widget makers
    {u"border", "builtin_border", nullptr},   // widget makers
    {u"label", "builtin_labelWidget", nullptr},   // widget makers
    {u"tabControl", "builtin_tabControl", nullptr},   // widget makers
    {u"textEntry", "builtin_textEntryWidget", nullptr},   // widget makers
    {u"textBox", "builtin_textBoxWidget", nullptr},   // widget makers
    {u"gameEngineWidget", "builtin_gameEngineWidget", nullptr},   // widget makers
    {u"image", "builtin_imageWidget", nullptr},   // widget makers
    {u"line", "builtin_lineWidget", nullptr},   // widget makers
    {u"scene", "builtin_scene", nullptr},   // widget makers
    {u"scrim", "builtin_scrim", nullptr},   // widget makers
    {u"scrolledWindow", "builtin_scrolledWindow", nullptr},   // widget makers
    {u"slider", "builtin_slider", nullptr},   // widget makers
    {u"particleSystemWidget", "builtin_particleSystemWidget", nullptr},   // widget makers
    {u"shapeWidget", "builtin_shapeWidget", nullptr},   // widget makers
    {u"skeletonWidget", "builtin_skeletonWidget", nullptr},   // widget makers
    {u"richText", "builtin_richText", nullptr},   // widget makers
    {u"dragWidget", "builtin_dragWidget", nullptr},   // widget makers
    {u"toWorld", "builtin_toWorld", builtin_toWorld},   // coordinates
    {u"toScreen", "builtin_toScreen", builtin_toScreen},   // coordinates
    {u"isOnScreen", "builtin_isOnScreen", builtin_isOnScreen},   // coordinates
    {u"error", "builtin_error", nullptr},   // shape definitions, device memory, script errors
    {u"listAllTextures", "builtin_listAllTextures", nullptr},   // asset lists and touching
    {u"listAllSoundscapes", "builtin_listAllSoundscapes", nullptr},   // asset lists and touching
    {u"listAllPages", "builtin_listAllPages", nullptr},   // asset lists and touching
    {u"freeGraphicsDeviceMemory", "builtin_freeGraphicsDeviceMemory", nullptr},   // shape definitions, device memory, script errors
    {u"defineShape", "builtin_defineShape", nullptr},   // shape definitions, device memory, script errors
    {u"listAllShapes", "builtin_listAllShapes", nullptr},   // asset lists and touching
    {u"touchSkeletons", "builtin_touchSkeletons", nullptr},   // asset lists and touching
    {u"touchTextures", "builtin_touchTextures", nullptr},   // asset lists and touching
    {u"touchSounds", "builtin_touchSounds", nullptr},   // asset queries
    {u"touchPages", "builtin_touchPages", nullptr},   // asset queries
    {u"skeletonTotalAnimationTime", "builtin_skeletonTotalAnimationTime", nullptr},   // asset queries
    {u"listAllSkeletons", "builtin_listAllSkeletons", nullptr},   // asset queries
    {u"skeletonExists", "builtin_skeletonExists", nullptr},   // asset queries
    {u"particleSystemExists", "builtin_particleSystemExists", nullptr},   // asset queries
    {u"listAllParticleSystems", "builtin_listAllParticleSystems", nullptr},   // asset queries
    {u"listAllSounds", "builtin_listAllSounds", nullptr},   // asset queries
    {u"defineBillboard", "builtin_defineBillboard", nullptr},   // billboards
    {u"describeBillboard", "builtin_describeBillboard", nullptr},   // billboards
    {u"flipBillboard2D", "builtin_flipBillboard2D", nullptr},   // billboards
    {u"flipBillboard3D", "builtin_flipBillboard3D", nullptr},   // billboards
    {u"billboardExists", "builtin_billboardExists", nullptr},   // billboards
    {u"listAllBillboards", "builtin_listAllBillboards", nullptr},   // billboards
    {u"listAllObstacles", "builtin_listAllObstacles", nullptr},   // asset queries
    {u"textureRead", "builtin_textureRead", nullptr},   // texture and prototype definitions
    {u"textureWrite", "builtin_textureWrite", nullptr},   // texture and prototype definitions
    {u"prototypeRead", "builtin_prototypeRead", nullptr},   // texture and prototype definitions
    {u"prototypeWrite", "builtin_prototypeWrite", nullptr},   // texture and prototype definitions
    {u"drop", "builtin_drop", nullptr},   // drops
    {u"dropV", "builtin_dropV", nullptr},   // drops
    {u"objectReadDict", "builtin_objectReadDict", nullptr},   // worlds, scene objects and text metrics
    {u"objectWriteDict", "builtin_objectWriteDict", nullptr},   // worlds, scene objects and text metrics
    {u"stringWidth", "builtin_stringWidth", nullptr},   // worlds, scene objects and text metrics
    {u"stringHeight", "builtin_stringHeight", nullptr},   // worlds, scene objects and text metrics
    {u"selectWorld", "builtin_selectWorld", nullptr},   // worlds, scene objects and text metrics
    {u"listAllWorlds", "builtin_listAllWorlds", nullptr},   // asset queries
    {u"refreshSkeletons", "builtin_refreshSkeletons", nullptr},   // asset queries
    {u"screenSwitch", "builtin_screenSwitch", nullptr},   // screens
    {u"screen", "builtin_screen", nullptr},   // screens
    {u"screenCallMethod", "builtin_screenCallMethod", nullptr},   // screens
    {u"screenCallScript", "builtin_screenCallScript", nullptr},   // screens
    {u"pushMatrix", "builtin_pushMatrix", nullptr},   // immediate drawing
    {u"popMatrix", "builtin_popMatrix", nullptr},   // immediate drawing
    {u"translateMatrix", "builtin_translateMatrix", nullptr},   // immediate drawing
    {u"rotateMatrix", "builtin_rotateMatrix", nullptr},   // immediate drawing
    {u"scaleMatrix", "builtin_scaleMatrix", nullptr},   // immediate drawing
    {u"lineto", "builtin_lineto", nullptr},   // immediate drawing
    {u"rlineto", "builtin_rlineto", nullptr},   // immediate drawing
    {u"strokeRect", "builtin_strokeRect", nullptr},   // immediate drawing
    {u"fillRect", "builtin_fillRect", nullptr},   // immediate drawing
    {u"drawBillboard", "builtin_drawBillboard", nullptr},   // immediate drawing
    {u"refreshScreen", "builtin_refreshScreen", nullptr},   // immediate drawing
};

// The stand-in of a row without a handler: it names the row's handler.
template <unsigned Index>
void pendingEngineBuiltin(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::reportNotImplemented(interpreter, failed, ENGINE_BUILTINS[Index].handlerName);
}

template <unsigned... Indices>
constexpr auto makePendingEngineBuiltins(std::integer_sequence<unsigned, Indices...>) {
    return std::array<bang::BuiltinFunction, sizeof...(Indices)>{&pendingEngineBuiltin<Indices>...};
}

constexpr auto PENDING_ENGINE_BUILTINS =
    makePendingEngineBuiltins(std::make_integer_sequence<unsigned, ENGINE_BUILTIN_COUNT>());

}  // namespace

const EngineBuiltin& engineBuiltin(unsigned index) {
    return ENGINE_BUILTINS[index < ENGINE_BUILTIN_COUNT ? index : 0];
}

bang::BuiltinFunction registeredHandler(unsigned index) {
    if (index >= ENGINE_BUILTIN_COUNT) index = 0;
    const bang::BuiltinFunction handler = ENGINE_BUILTINS[index].handler;
    return handler ? handler : PENDING_ENGINE_BUILTINS[index];
}

void registerEngineBuiltins(bang::Dictionary& system, bool remove) {
    for (unsigned i = 0; i < ENGINE_BUILTIN_COUNT; ++i) {
        if (remove)
            bang::undefineBuiltin(system, ENGINE_BUILTINS[i].name);
        else
            bang::defineBuiltin(system, ENGINE_BUILTINS[i].name, registeredHandler(i));
    }
}

void installEngineBuiltins() { framework::installEngineBuiltins(registerEngineBuiltins); }

}  // namespace bindings
