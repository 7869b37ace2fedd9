// The asset database's list loader. The class is declared with the script
// language (bang/KorveldDatabase.h); its loading needs the framework (the log
// of the application object, the audio player, the table of list managers).

#include "bang/KorveldDatabase.h"

#include "audio/Player.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bang/ScriptManagerTable.h"
#include "bang/Token.h"
#include "file/XFile.h"
#include "framework/AssetLists.h"
#include "framework/AssetStandIns.h"
#include "framework/Framework.h"
#include "framework/ListFile.h"
#include "misc/Log.h"

namespace {

// The application object's log; without one, shown messages go to the log.
void logMessage(const String& text, bool show) {
    // Prefers the application object's log, which receives the show flag; without one, messages
    // not meant to be shown are dropped.
    if (Framework::exists())
        Framework::instance()->logMessage(text, show);
    else if (show)
        logReport(text);
}

// Existence is checked first, so instance() is called only when a player exists.
bool audioPlayerRunning() { return audio::Player::exists() && audio::Player::instance()->isInitialized(); }

}  // namespace

// Returns a reference to the member so that reloadAll can delete the manager and null the member
// in place. Any step not listed, including out-of-range ones, maps to m_worldManager.
AssetManager*& KorveldDatabase::managerOfStep(unsigned step) {
    switch (step) {
        case STEP_TEXTURES: return m_textureManager;
        case STEP_BILLBOARDS: return m_billboard2DManager;
        case STEP_FONTS: return m_fontFactory;
        case STEP_SOUNDS: return m_soundLibrary;
        case STEP_SHAPES: return m_shapeManager;
        case STEP_PARTICLE_SYSTEMS: return m_particleSystemFactory;
        case STEP_SKELETONS: return m_skeletonManager;
        case STEP_OBSTACLES: return m_obstacleFactory;
        case STEP_DROPS: return m_dropFactory;
        default: return m_worldManager;
    }
}

AssetManager* KorveldDatabase::listManager(unsigned step) {
    if (step >= STEP_COUNT) return nullptr;
    if (framework::AssetManagerAccessor accessor = framework::assetManagerAccessor(step)) {
        if (AssetManager* manager = accessor(*this)) return manager;
    }
    if (!m_standIns[step]) {
        const char16_t* list = framework::assetList(step)->name;
        logReport(String(u"KorveldDatabase: no manager for the asset list ") + list + u" in this program; " +
                  u"a stand-in that holds nothing takes it");
        m_standIns[step] = new framework::standin::AssetManagerStandIn(list);
    }
    return m_standIns[step];
}

void KorveldDatabase::beginLoad() {
    m_loadStep = 0;
    m_loadingFinished = false;
    logReport(u"Loading database...");
}

// Loads one list per call, in step order. The counter advances before the checks below, so a step
// left out by bits, a sound step without audio, or a missing file still moves on. The call after
// the last step marks loading finished.
void KorveldDatabase::loadStep(unsigned bits) {
    if (m_loadStep < 0 || m_loadStep >= static_cast<std::int32_t>(STEP_COUNT)) {
        m_loadingFinished = true;
        logMessage(String(u"Loaded database"), false);
        return;
    }
    const auto step = static_cast<unsigned>(m_loadStep);
    const framework::AssetList& list = *framework::assetList(step);
    ++m_loadStep;
    // With bits 0, every step returns here and only the finishing call does anything.
    if ((bits & list.bit) == 0) return;

    if (step == STEP_SOUNDS && !audioPlayerRunning()) {
        logReport(u"Not loading sounds because audio player is not initialized");
        return;
    }
    if (list.form == framework::AssetListForm::NONE) {
        if (framework::AssetListLoader loader = framework::assetListLoader(step))
            loader(*this);
        else
            listManager(step);   // the stand-in and its log line
        return;
    }

    // Files sit in the config folder under the list's name, e.g. <path>/config/<name>.bin for
    // token files.
    const String base = path() + u"/config/" + list.name;
    bool loaded = false;
    if (list.form == framework::AssetListForm::TOKEN_FILE) {
        const String file = base + u".bin";
        // The buffer is closed right after deserializing so it can be reused by the next step; a
        // file that will not open leaves loaded false.
        if (m_listBuffer.open(file)) {
            listManager(step)->deserialize(m_listBuffer);
            m_listBuffer.close();
            logMessage(String(u"Loaded binary: ") + file, true);
            loaded = true;
        }
    } else {
        const String file = base + u".!";
        // Either the script or its ".bin" form counts, but loadDefinitions always gets the ".!"
        // path.
        if (file::exists(file) || file::exists(file + u".bin")) {
            listManager(step)->loadDefinitions(file);
            logMessage(String(u"Loaded bang: ") + file, true);
            loaded = true;
        }
    }
    if (!loaded) logMessage(String(u"No assets: ") + list.name, true);
}

// The guard allows STEP_COUNT + 1 calls, one per list and one to set m_loadingFinished; it stops
// the loop only if the finishing call never comes.
void KorveldDatabase::loadAll(unsigned bits) {
    beginLoad();
    // One step per list and the one that finds the end.
    for (unsigned guard = 0; !m_loadingFinished && guard <= STEP_COUNT; ++guard) loadStep(bits);
}

void KorveldDatabase::reloadAll(unsigned bits) {
    for (unsigned step = 0; step < STEP_COUNT; ++step) {
        if ((bits & framework::assetList(step)->bit) == 0) continue;
        AssetManager*& manager = managerOfStep(step);
        delete manager;
        manager = nullptr;
        delete m_standIns[step];
        m_standIns[step] = nullptr;
    }
    loadAll(bits);
}

// Does nothing when neither database.! nor database.!.bin exists. The script must leave a
// dictionary, whose loadMonolithicSkeletonFile entry, read as a symbol, goes into
// m_monolithicSkeletons.
void KorveldDatabase::loadSettings() {
    const String file = path() + u"/database.!";
    if (!file::exists(file) && !file::exists(file + u".bin")) return;
    bang::ScriptManager* scripts = framework::listScriptManager();
    if (!scripts) {
        logReport(String(u"KorveldDatabase::loadSettings: no framework script manager to run ") + file);
        return;
    }
    const bang::Token settings = scripts->runFile(file);
    if (settings.type() != bang::TYPE_DICT) {
        logReport(String(u"KorveldDatabase::loadSettings: ") + file + u" leaves " + bang::typeName(settings.type()) +
                  u", should leave a dictionary");
        return;
    }
    bang::lookup(settings.dictionary(), Symbol(u"loadMonolithicSkeletonFile"), bang::TYPE_SYMBOL,
                 m_monolithicSkeletons, u"KorveldDatabase::loadSettings");
}
