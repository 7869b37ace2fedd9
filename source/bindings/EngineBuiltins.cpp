#include "bindings/EngineBuiltins.h"

#include "bang/BuiltinRegistration.h"
#include "bindings/AssetBuiltins.h"
#include "bindings/BillboardBuiltins.h"
#include "bindings/ClockBuiltins.h"
#include "bindings/CoordinateBuiltins.h"
#include "bindings/DrawingBuiltins.h"
#include "bindings/DropBuiltins.h"
#include "bindings/EffectBuiltins.h"
#include "bindings/FrameworkBuiltins.h"
#include "bindings/PageBuiltins.h"
#include "bindings/ScreenBuiltins.h"
#include "bindings/ShapeDeviceBuiltins.h"
#include "bindings/SoundBuiltins.h"
#include "bindings/WidgetMakerBuiltins.h"
#include "bindings/WorldBuiltins.h"
#include "framework/EngineBuiltins.h"

namespace bindings {

namespace {

// Registration order. Each family puts its handlers into its rows; the widget
// makers' rows stay empty and take their handlers from the maker table, by
// handler name.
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
    {u"screenPositionToPan", "builtin_screenPositionToPan", builtin_screenPositionToPan},   // sound and music
    {u"play", "builtin_play", builtin_play},   // sound and music
    {u"playV", "builtin_playV", builtin_playV},   // sound and music
    {u"loop", "builtin_loop", builtin_loop},   // sound and music
    {u"queue", "builtin_queue", builtin_queue},   // sound and music
    {u"queueV", "builtin_queueV", builtin_queueV},   // sound and music
    {u"stopAllSound", "builtin_stopAllSound", builtin_stopAllSound},   // sound and music
    {u"soundscapePlay", "builtin_soundscapePlay", builtin_soundscapePlay},   // sound and music
    {u"soundscapeFadeOut", "builtin_soundscapeFadeOut", builtin_soundscapeFadeOut},   // sound and music
    {u"musicStart", "builtin_musicStart", builtin_musicStart},   // sound and music
    {u"musicMute", "builtin_musicMute", builtin_musicMute},   // sound and music
    {u"musicUnmute", "builtin_musicUnmute", builtin_musicUnmute},   // sound and music
    {u"musicStop", "builtin_musicStop", builtin_musicStop},   // sound and music
    {u"volume", "builtin_volume", builtin_volume},   // sound and music
    {u"setVolume", "builtin_setVolume", builtin_setVolume},   // sound and music
    {u"soundEffectsVolume", "builtin_soundEffectsVolume", builtin_soundEffectsVolume},   // sound and music
    {u"setSoundEffectsVolume", "builtin_setSoundEffectsVolume", builtin_setSoundEffectsVolume},   // sound and music
    {u"musicVolume", "builtin_musicVolume", builtin_musicVolume},   // sound and music
    {u"setMusicVolume", "builtin_setMusicVolume", builtin_setMusicVolume},   // sound and music
    {u"fullScreenEnabled", "builtin_fullScreenEnabled", builtin_fullScreenEnabled},   // clock, display and input
    {u"reportEvent", "builtin_reportEvent", builtin_reportEvent},   // event log and effects
    {u"reportData", "builtin_reportData", builtin_reportData},   // event log and effects
    {u"particleSystem", "builtin_particleSystem", builtin_particleSystem},   // event log and effects
    {u"particleSystemV", "builtin_particleSystemV", builtin_particleSystemV},   // event log and effects
    {u"clearGameEffects", "builtin_clearGameEffects", builtin_clearGameEffects},   // event log and effects
    {u"clearFrameworkEffects", "builtin_clearFrameworkEffects", builtin_clearFrameworkEffects},   // event log and effects
    {u"clearEffects", "builtin_clearEffects", builtin_clearEffects},   // event log and effects
    {u"readDict", "builtin_readDict", builtin_readDict},   // pages, widget attributes and layers
    {u"writeDict", "builtin_writeDict", builtin_writeDict},   // pages, widget attributes and layers
    {u"readDictPathed", "builtin_readDictPathed", builtin_readDictPathed},   // pages, widget attributes and layers
    {u"writeDictPathed", "builtin_writeDictPathed", builtin_writeDictPathed},   // pages, widget attributes and layers
    {u"pageEnter", "builtin_pageEnter", builtin_pageEnter},   // pages, widget attributes and layers
    {u"pageExit", "builtin_pageExit", builtin_pageExit},   // pages, widget attributes and layers
    {u"pageExists", "builtin_pageExists", builtin_pageExists},   // pages, widget attributes and layers
    {u"setPageState", "builtin_setPageState", builtin_setPageState},   // pages, widget attributes and layers
    {u"pageState", "builtin_pageState", builtin_pageState},   // pages, widget attributes and layers
    {u"pageSetPosition", "builtin_pageSetPosition", builtin_pageSetPosition},   // pages, widget attributes and layers
    {u"layerShow", "builtin_layerShow", builtin_layerShow},   // pages, widget attributes and layers
    {u"layerHide", "builtin_layerHide", builtin_layerHide},   // pages, widget attributes and layers
    {u"gameCenter", "builtin_gameCenter", builtin_gameCenter},   // framework and game engine
    {u"widget", "builtin_widget", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"dropWidget", "builtin_dropWidget", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"page", "builtin_pageWidget", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"soundscape", "builtin_soundscape", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"spline2DWidget", "builtin_spline2DWidget", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"pushButton", "builtin_pushButtonWidget", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"radioButton", "builtin_radioButton", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"box", "builtin_boxWidget", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"checkButton", "builtin_checkButton", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"scaler", "builtin_scalerWidget", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"titleBar", "builtin_titleBar", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"clipArea", "builtin_clipArea", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"drawArea", "builtin_drawWidget", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"multiLine", "builtin_multiLine", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"variable", "builtin_variable", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"animatedContainer", "builtin_animatedContainer", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"border", "builtin_border", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"label", "builtin_labelWidget", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"tabControl", "builtin_tabControl", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"textEntry", "builtin_textEntryWidget", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"textBox", "builtin_textBoxWidget", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"gameEngineWidget", "builtin_gameEngineWidget", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"image", "builtin_imageWidget", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"line", "builtin_lineWidget", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"scene", "builtin_scene", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"scrim", "builtin_scrim", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"scrolledWindow", "builtin_scrolledWindow", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"slider", "builtin_slider", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"particleSystemWidget", "builtin_particleSystemWidget", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"shapeWidget", "builtin_shapeWidget", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"skeletonWidget", "builtin_skeletonWidget", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"richText", "builtin_richText", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"dragWidget", "builtin_dragWidget", nullptr},   // widget makers: bindings/WidgetMakerBuiltins.h
    {u"toWorld", "builtin_toWorld", builtin_toWorld},   // coordinates
    {u"toScreen", "builtin_toScreen", builtin_toScreen},   // coordinates
    {u"isOnScreen", "builtin_isOnScreen", builtin_isOnScreen},   // coordinates
    {u"error", "builtin_error", builtin_error},   // shape definitions, device memory, script errors
    {u"listAllTextures", "builtin_listAllTextures", builtin_listAllTextures},   // asset lists and touching
    {u"listAllSoundscapes", "builtin_listAllSoundscapes", builtin_listAllSoundscapes},   // asset lists and touching
    {u"listAllPages", "builtin_listAllPages", builtin_listAllPages},   // asset lists and touching
    {u"freeGraphicsDeviceMemory", "builtin_freeGraphicsDeviceMemory", builtin_freeGraphicsDeviceMemory},   // shape definitions, device memory, script errors
    {u"defineShape", "builtin_defineShape", builtin_defineShape},   // shape definitions, device memory, script errors
    {u"listAllShapes", "builtin_listAllShapes", builtin_listAllShapes},   // asset lists and touching
    {u"touchSkeletons", "builtin_touchSkeletons", builtin_touchSkeletons},   // asset lists and touching
    {u"touchTextures", "builtin_touchTextures", builtin_touchTextures},   // asset lists and touching
    {u"touchSounds", "builtin_touchSounds", builtin_touchSounds},   // asset queries
    {u"touchPages", "builtin_touchPages", builtin_touchPages},   // asset queries
    {u"skeletonTotalAnimationTime", "builtin_skeletonTotalAnimationTime", builtin_skeletonTotalAnimationTime},   // asset queries
    {u"listAllSkeletons", "builtin_listAllSkeletons", builtin_listAllSkeletons},   // asset queries
    {u"skeletonExists", "builtin_skeletonExists", builtin_skeletonExists},   // asset queries
    {u"particleSystemExists", "builtin_particleSystemExists", builtin_particleSystemExists},   // asset queries
    {u"listAllParticleSystems", "builtin_listAllParticleSystems", builtin_listAllParticleSystems},   // asset queries
    {u"listAllSounds", "builtin_listAllSounds", builtin_listAllSounds},   // asset queries
    {u"defineBillboard", "builtin_defineBillboard", builtin_defineBillboard},   // billboards
    {u"describeBillboard", "builtin_describeBillboard", builtin_describeBillboard},   // billboards
    {u"flipBillboard2D", "builtin_flipBillboard2D", builtin_flipBillboard2D},   // billboards
    {u"flipBillboard3D", "builtin_flipBillboard3D", builtin_flipBillboard3D},   // billboards
    {u"billboardExists", "builtin_billboardExists", builtin_billboardExists},   // billboards
    {u"listAllBillboards", "builtin_listAllBillboards", builtin_listAllBillboards},   // billboards
    {u"listAllObstacles", "builtin_listAllObstacles", builtin_listAllObstacles},   // asset queries
    {u"textureRead", "builtin_textureRead", builtin_textureRead},   // texture and prototype definitions
    {u"textureWrite", "builtin_textureWrite", builtin_textureWrite},   // texture and prototype definitions
    {u"prototypeRead", "builtin_prototypeRead", builtin_prototypeRead},   // texture and prototype definitions
    {u"prototypeWrite", "builtin_prototypeWrite", builtin_prototypeWrite},   // texture and prototype definitions
    {u"drop", "builtin_drop", builtin_drop},   // drops
    {u"dropV", "builtin_dropV", builtin_dropV},   // drops
    {u"objectReadDict", "builtin_objectReadDict", builtin_objectReadDict},   // worlds, scene objects and text metrics
    {u"objectWriteDict", "builtin_objectWriteDict", builtin_objectWriteDict},   // worlds, scene objects and text metrics
    {u"stringWidth", "builtin_stringWidth", builtin_stringWidth},   // worlds, scene objects and text metrics
    {u"stringHeight", "builtin_stringHeight", builtin_stringHeight},   // worlds, scene objects and text metrics
    {u"selectWorld", "builtin_selectWorld", builtin_selectWorld},   // worlds, scene objects and text metrics
    {u"listAllWorlds", "builtin_listAllWorlds", builtin_listAllWorlds},   // asset queries
    {u"refreshSkeletons", "builtin_refreshSkeletons", builtin_refreshSkeletons},   // asset queries
    {u"screenSwitch", "builtin_screenSwitch", builtin_screenSwitch},   // screens
    {u"screen", "builtin_screen", builtin_screen},   // screens
    {u"screenCallMethod", "builtin_screenCallMethod", builtin_screenCallMethod},   // screens
    {u"screenCallScript", "builtin_screenCallScript", builtin_screenCallScript},   // screens
    {u"pushMatrix", "builtin_pushMatrix", builtin_pushMatrix},   // immediate drawing
    {u"popMatrix", "builtin_popMatrix", builtin_popMatrix},   // immediate drawing
    {u"translateMatrix", "builtin_translateMatrix", builtin_translateMatrix},   // immediate drawing
    {u"rotateMatrix", "builtin_rotateMatrix", builtin_rotateMatrix},   // immediate drawing
    {u"scaleMatrix", "builtin_scaleMatrix", builtin_scaleMatrix},   // immediate drawing
    {u"lineto", "builtin_lineto", builtin_lineto},   // immediate drawing
    {u"rlineto", "builtin_rlineto", builtin_rlineto},   // immediate drawing
    {u"strokeRect", "builtin_strokeRect", builtin_strokeRect},   // immediate drawing
    {u"fillRect", "builtin_fillRect", builtin_fillRect},   // immediate drawing
    {u"drawBillboard", "builtin_drawBillboard", builtin_drawBillboard},   // immediate drawing
    {u"refreshScreen", "builtin_refreshScreen", builtin_refreshScreen},   // immediate drawing
};

}  // namespace

const EngineBuiltin& engineBuiltin(unsigned index) {
    return ENGINE_BUILTINS[index < ENGINE_BUILTIN_COUNT ? index : 0];
}

bang::BuiltinFunction builtHandler(unsigned index) {
    if (index >= ENGINE_BUILTIN_COUNT) index = 0;
    const EngineBuiltin& row = ENGINE_BUILTINS[index];
    return row.handler ? row.handler : widgetMakerHandler(row.handlerName);
}

void registerEngineBuiltins(bang::Dictionary& system, bool remove) {
    for (unsigned i = 0; i < ENGINE_BUILTIN_COUNT; ++i) {
        if (remove)
            bang::undefineBuiltin(system, ENGINE_BUILTINS[i].name);
        else
            bang::defineBuiltin(system, ENGINE_BUILTINS[i].name, builtHandler(i));
    }
}

void installEngineBuiltins() { framework::installEngineBuiltins(registerEngineBuiltins); }

}  // namespace bindings
