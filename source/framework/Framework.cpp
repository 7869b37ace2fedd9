/*
 * Implements the base application object. Construction installs the error hooks, seeds the random
 * numbers, starts the scripts and registers the framework render group and the engine builtins,
 * and the destructor undoes these. setUp resolves the data and documents folders, then redirects
 * standard output and error into files it keeps exclusively locked; any failure ends the process
 * with one message. Each frame is drawn through drawFrame on the video services, and end shuts
 * down sound, uploads the beta log and releases device resources. Frame times are tallied in a
 * histogram for the frame-rate report.
 */
#include "framework/Framework.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "audio/Library.h"
#include "audio/Music.h"
#include "audio/Player.h"
#include "audio/Soundscape.h"
#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/DatabaseRegistry.h"
#include "bang/FrameworkStartUp.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "error/ErrorReport.h"
#include "error/OutOfMemory.h"
#include "error/XAssert.h"
#include "framework/BetaLog.h"
#include "framework/DeviceStandIns.h"
#include "framework/EngineBuiltins.h"
#include "framework/FrameworkErrorReport.h"
#include "framework/Shell.h"
#include "framework/VideoServices.h"
#include "math/Numeric.h"
#include "math/Random.h"
#include "misc/Log.h"
#include "misc/StandardStreams.h"
#include "misc/Timer.h"
#include "network/Socket.h"
#include "platform/FileSystem.h"
#include "platform/System.h"
#include "string/Localization.h"
#include "windows/KnownFolders.h"
#include "windows/Registry.h"

namespace {

// Set only through setInstance; the destructor clears it when it points at the object being
// deleted.
Framework* s_framework = nullptr;

// The open handles that hold the exclusive locks on the redirected stream files
// while this instance runs.
std::vector<std::FILE*> s_streamLocks;

// A test tool: the environment variable that fixes the seed of the random
// numbers, so that a run with the same data and the same replayed events
// (game/EventReplay.h) draws the same numbers, and so shows the same frames,
// however loaded the machine is. The real-program tests set it
// (tests/Marova2/ProgramRunTesting.h); a player's runs leave it unset and are
// seeded from the clock.
constexpr const char* RANDOM_SEED_VARIABLE = "MAROVA2_RANDOM_SEED";

// The seed the variable gives: a whole number from 0 to 4294967295, nothing
// else; none when it is unset or says anything else.
std::optional<std::uint32_t> startingRandomSeed() {
    // At most ten digits keeps stoull within range, and the check below rejects 4294967296 to
    // 9999999999. For example, "42" gives 42, while "-1" and " 42" give none.
    const std::string text = platform::environmentVariable(RANDOM_SEED_VARIABLE);
    if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const unsigned long long value = std::stoull(text);
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

enum class StreamLock { TAKEN, CANNOT_OPEN, HELD_BY_ANOTHER };

// Takes the lock of one stream file of the documents folder. The handle is not
// inherited by programs the game starts.
StreamLock lockStreamFile(const String& folder, const char* name) {
    const std::string path = folder.toUtf8() + "/" + name;
    // Append mode creates the file and keeps earlier output; it is the lock, not the open, that
    // detects a second instance.
    std::FILE* file = platform::openFile(path, "ae");
    if (!file) return StreamLock::CANNOT_OPEN;
    // On a lock failure the handle is closed, so s_streamLocks holds only locks that were taken.
    if (!platform::lockFileExclusive(file)) {
        std::fclose(file);
        return StreamLock::HELD_BY_ANOTHER;
    }
    s_streamLocks.push_back(file);
    return StreamLock::TAKEN;
}

// Closing each handle drops its lock; both a failed start and closeStreams come here.
void releaseStreamLocks() {
    for (std::FILE* file : s_streamLocks) std::fclose(file);
    s_streamLocks.clear();
}

// Every database of the registry.
template <class F>
void forEachDatabase(F f) {
    DatabaseRegistry& registry = DatabaseRegistry::instance();
    // The names are copied first and each is looked up again, so a name whose database is gone is
    // skipped.
    const container::Vector<Symbol> names = registry.names();
    for (unsigned i = 0; i < names.size(); ++i)
        if (Database* database = registry.find(names.get(i))) f(database);
}

}  // namespace

// ---- construction -----------------------------------------------------------------

Framework::Framework() {
    // The error handling is installed first, so failures in the later steps are reported through
    // it.
    error::setAssertHandler(new error::KorveldAssertHandler());
    error::installOutOfMemoryHandler();
    error::installFrameworkReportHooks();
    misc::Timer::instance();
    // A valid seed variable fixes the sequence; otherwise the millisecond clock seeds it.
    math::seedRandom(startingRandomSeed().value_or(misc::milliseconds()));
    m_scripts = new bang::FrameworkStartUp(false);
    m_renderGroup = framework::videoServices().registerRenderGroup(Symbol(u"framework"));
    // Needs the script manager made just above; nothing happens if no registration has been
    // installed.
    framework::registerEngineBuiltins(scriptManager().system(), 0);
}

Framework::~Framework() {
    // The scripts go first, then the render group registered at construction, then the loading
    // screen's resources and the render group table.
    delete m_scripts;
    framework::videoServices().unregisterRenderGroup(Symbol(u"framework"));
    m_renderGroup = nullptr;
    releaseLoadingScreen();
    framework::videoServices().destroyRenderGroupTable();
    misc::Timer::destroyInstance();
    xstring::Localization::destroyTable();
    if (s_framework == this) s_framework = nullptr;
}

Framework* Framework::instance() { return s_framework; }

bool Framework::exists() { return s_framework != nullptr; }

void Framework::setInstance(Framework* framework) { s_framework = framework; }

// The pointer is cleared before the delete, so the destructor's own check finds nothing to clear.
void Framework::destroyInstance() {
    Framework* framework = s_framework;
    s_framework = nullptr;
    delete framework;
}

bang::ScriptManager& Framework::scriptManager() { return m_scripts->scriptManager(); }

// ---- set-up -------------------------------------------------------------------------

void Framework::setUp() {
    Database* database = Database::defaultDatabase();
    const String path = databasePath();
    if (database) database->setPath(path);
    m_documentsPath = documentsPath();
    redirectOutput();
    // Without its data folder the program would look for every file from the
    // root of the file system.
    if (readsDatabasePathFromRegistry()) {
        const String where = String(u"the registry value \"database\" of HKEY_LOCAL_MACHINE\\Software\\") +
                             companyName() + u"\\" + applicationName();
        // endStartUp exits the process, so each failed check ends the start-up with its own
        // message.
        if (path.numChars() == 0)
            endStartUp(applicationName() + u" cannot find its data folder: " + where + u" names none.");
        if (!platform::isDirectory(platform::resolvePath(path.toUtf8())))
            endStartUp(applicationName() + u" cannot find its data folder: " + where + u" names " + path +
                       u", which is no folder.");
    }
    logReport(String(u"Database path: ") + (database ? database->path() : path));
    logReport(String(u"Documents path: ") + m_documentsPath);
    // The variable is only reported here; the seed was already used at construction.
    const std::string seed = platform::environmentVariable(RANDOM_SEED_VARIABLE);
    if (seed.empty()) return;
    const String named = string::fromUtf8(RANDOM_SEED_VARIABLE) + u" (\"" + string::fromUtf8(seed) + u"\")";
    // A set but invalid value such as "12ab" is logged, and the clock seed from construction
    // stands.
    if (startingRandomSeed())
        logReport(String(u"Random numbers start from the seed that ") + named + u" gives");
    else
        logReport(named + u" is no whole number from 0 to 4294967295; the clock seeds the random numbers");
}

void Framework::redirectOutput() {
    const bool redirectStdout = redirectsStdout();
    const bool redirectStderr = redirectsStderr();
    // With neither stream redirected, the documents folder is not checked at all.
    if (!redirectStdout && !redirectStderr) return;
    const String cannotWrite = applicationName() + u" cannot write in its documents folder " + m_documentsPath;
    if (!platform::isDirectory(m_documentsPath.toUtf8()))
        endStartUp(applicationName() + u" cannot make its documents folder " + m_documentsPath + u".");

    // A running instance holds its stream files locked: this one cannot take
    // them over and ends, as it does when the files cannot be opened at all.
    StreamLock lock = StreamLock::TAKEN;
    if (redirectStdout) lock = lockStreamFile(m_documentsPath, stdoutFileName());
    // Stderr is locked only after stdout was taken, so the first failure decides the message.
    if (lock == StreamLock::TAKEN && redirectStderr) lock = lockStreamFile(m_documentsPath, stderrFileName());
    // A lock held elsewhere means another instance runs; endStartUp releases any stdout lock
    // already taken before it exits.
    if (lock == StreamLock::HELD_BY_ANOTHER) endStartUp(applicationName() + u" is already running.");
    if (lock == StreamLock::CANNOT_OPEN ||
        !redirectStandardStreams(redirectStderr, stderrFileName(), redirectStdout, stdoutFileName(),
                                 &m_documentsPath))
        endStartUp(cannotWrite + u".");
}

void Framework::endStartUp(const String& message) {
    // The locks are released first, since the exit below never reaches closeStreams.
    releaseStreamLocks();
    // One message, on standard error (not redirected yet) and in a box. The
    // running instance's window would be brought to the front here; the
    // desktop gives no way to reach another program's window.
    error::reportError(message);
    // Exit code -1 ends the process here, so callers never see endStartUp return.
    std::exit(-1);
}

void Framework::closeStreams() {
    // The streams are closed before the locks are released, so no other instance takes the files
    // while they are still being written.
    closeStandardStreams(true, true);
    releaseStreamLocks();
}

String Framework::databasePath() {
    if (readsDatabasePathFromRegistry()) {
        const String key = String(u"Software\\") + companyName() + u"\\" + applicationName();
        bang::Token value;
        // A missing key or value gives an empty path, which setUp turns into a start-up error.
        if (!windows::RegistryKey::get(windows::HKEY_LOCAL_MACHINE, key, String(u"database"), value)) return String();
        if (value.type() != bang::TYPE_STRING) {
            logReport(u"The registry value \"database\" is not a string");
            return String();
        }
        String path = value.string();
        const unsigned n = path.numChars();
        if (n > 0 && (path.charAt(n - 1) == u'\\' || path.charAt(n - 1) == u'/')) path.setNumChars(n - 1);
        return path;
    }
    // The folder of the program file.
    const String program = string::fromUtf8(platform::executableDirectory() + "/");
    // The appended slash makes the last separator the one just added, so the cut keeps the whole
    // executable directory; a cut at 0 or none gives ".".
    const int cut = std::max(program.lastIndexOf(u'/'), program.lastIndexOf(u'\\'));
    if (cut <= 0) return String(u".");
    return String(program.text(), static_cast<unsigned>(cut));
}

String Framework::documentsPath() {
    // Made here rather than by the known folders, whose failure would end the
    // program with an assertion: a folder that cannot be made is reported by
    // name when the streams go there.
    const String path = windows::KnownFolders::documentsPath(companyName(), applicationName(), false);
    // A folder is made only for a non-empty path that is not yet a folder; failing to make it
    // shows up later in redirectOutput.
    if (path.numChars() > 0 && !platform::isDirectory(path.toUtf8())) platform::makeDirectories(path.toUtf8());
    return path;
}

// ---- the frame ------------------------------------------------------------------------

bool Framework::handleEvent(const framework::Event&) { return true; }

void Framework::begin(const container::Vector<String>&) {}

void Framework::end() {
    audio::Player* player = audio::Player::instance();
    // Sounds are stopped and the sound library released only if the player started; the player
    // instance is destroyed either way.
    if (player->isInitialized()) {
        player->stopAll();
        Database* current = Database::defaultDatabase();
        if (KorveldDatabase* assets = current ? current->asKorveldDatabase() : nullptr) assets->soundLibrary()->release();
        player->shutDown();
    }
    audio::Player::destroyInstance();
    // The upload closes the log file before the log is deleted; with the log off, both calls do
    // nothing to the file.
    BetaLog::instance()->upload();
    BetaLog::destroyInstance();
    // Device objects are released before the shell suspends, which deletes the device context.
    unloadTextures();
    if (framework::Shell::exists()) framework::Shell::instance()->suspend();
    network::cleanup();
}

void Framework::update(float step) {
    m_time += step;
    audio::SoundscapeManager::instance()->update(step);
    audio::MusicManager::instance()->update(step);
}

void Framework::render() { drawFrame({}); }

void Framework::drawFrame(const std::function<void(video::Canvas*)>& overLayers) {
    // If the scene cannot begin, the whole frame is skipped, frameRendered included, so the
    // capture records nothing.
    if (!framework::videoServices().beginScene()) return;
    framework::videoServices().clear(7);
    framework::videoServices().resetMatrices();
    framework::videoServices().setUp2DProjection();
    framework::videoServices().renderLayers();
    // Drawn after the layers, so whatever overLayers draws lies on top.
    if (overLayers) overLayers(framework::videoServices().canvas());
    framework::videoServices().endScene();
    framework::videoServices().swapBackBuffer();
    frameRendered();
}

void Framework::readSettings(const bang::Dictionary& settings) {
    if (const bang::Token* layers = settings.lookup(Symbol(u"layers"))) {
        if (layers->type() == bang::TYPE_ARRAY) {
            const bang::Array& names = layers->array();
            for (unsigned i = 0; i < names.size(); ++i) {
                const bang::Token& name = names.get(i);
                // Symbols and strings both name a layer; other entries are skipped with a log
                // line, and the remaining names are still added.
                if (name.type() == bang::TYPE_SYMBOL)
                    framework::videoServices().addLayer(name.symbol());
                else if (name.type() == bang::TYPE_STRING)
                    framework::videoServices().addLayer(Symbol(name.string().text()));
                else
                    logReport(u"readSettings: a layer name that is neither a symbol nor a string was skipped");
            }
        } else {
            logReport(u"readSettings: \"layers\" is not an array");
        }
    }
    if (const bang::Token* fullScreen = settings.lookup(Symbol(u"fullScreen"))) {
        // Ignored before a window exists; asBool decides the mode.
        if (framework::videoServices().hasWindow()) framework::videoServices().setFullScreen(fullScreen->asBool());
    }
    if (const bang::Token* capture = settings.lookup(Symbol(u"videoCapture"))) {
        if (capture->type() == bang::TYPE_DICT)
            framework::videoServices().readCaptureSettings(capture->dictionary());
        else
            logReport(u"readSettings: \"videoCapture\" is not a dictionary");
    }
}

bool Framework::confirmQuit() { return true; }

void Framework::unloadSounds() {
    // Only asset databases have a sound library; other databases are passed over.
    forEachDatabase([](Database* database) {
        if (KorveldDatabase* assets = database->asKorveldDatabase()) assets->soundLibrary()->unloadUnused();
    });
}

void Framework::unloadTexturesExcept(const container::HashTable<Symbol, bool>& names) {
    // Vertex buffers are released once, before the per-database texture pass.
    framework::videoServices().releaseVertexBuffers();
    forEachDatabase(
        [&names](Database* database) { framework::videoServices().unloadTexturesExcept(database, names); });
}

void Framework::unloadTextures() {
    framework::videoServices().releaseVertexBuffers();
    forEachDatabase([](Database* database) { framework::videoServices().releaseTextureDeviceObjects(database); });
}

void Framework::logMessage(const String& text, bool show) {
    if (show) logReport(text);
}

bool Framework::preventsScreenSaver() { return true; }
void Framework::activate(bool) {}
void Framework::windowResized() {}
bool Framework::keepRunningWhenInactive() { return false; }

void Framework::unloadAssets() {
    unloadTextures();
    unloadSounds();
}

// ---- window and streams -------------------------------------------------------------------

String Framework::companyName() { return String(u"NUV"); }
String Framework::windowClassName() { return applicationName(); }
bool Framework::hidesCursor() { return false; }
bool Framework::controlsCursor() { return false; }
bool Framework::hasSystemMenu() { return true; }
bool Framework::hasMinimizeBox() { return true; }
bool Framework::hasCaption() { return true; }
bool Framework::hasSizingBorder() { return false; }
Size2D Framework::minimumWindowSize() { return Size2D(100, 100); }
bool Framework::redirectsStderr() { return true; }
bool Framework::redirectsStdout() { return true; }
const char* Framework::stderrFileName() { return "stderr.txt"; }
const char* Framework::stdoutFileName() { return "stdout.txt"; }
bool Framework::readsDatabasePathFromRegistry() { return false; }

// ---- the loading screen ---------------------------------------------------------------------

bool Framework::usesLoadingTexture() { return false; }

// Sets both outputs, so the 5 that showLoadingScreen puts into flags is replaced by 1 here.
void Framework::loadingScreenTextureName(Symbol& name, unsigned& flags) {
    name = Symbol(u"loadingScreenTexture");
    flags = 1;
}

void Framework::showLoadingScreen() {
    Database* database = Database::defaultDatabase();
    const String folder = database ? database->path() : String(u".");
    // The branch taken must match releaseLoadingScreen and drawLoadingScreen, which both ask
    // usesLoadingTexture again.
    if (usesLoadingTexture()) {
        Symbol name;
        unsigned flags = 5;
        loadingScreenTextureName(name, flags);
        m_loadingScreenTextureName = name;
        // With the data folder D and the name loadingScreenTexture, the file is
        // D/media/loadingScreenTexture.jpg; without a database the folder is ".".
        framework::videoServices().loadLoadingTexture(name, folder + u"/media/" + name.text() + u".jpg", flags);
    } else {
        framework::videoServices().loadLoadingImage(folder + u"/load/loadingScreen.png");
        m_loadingScreenImage = framework::videoServices().loadingImage();
    }
}

bool Framework::drawLoadingScreen(float level, float fadeLength) {
    if (!framework::videoServices().beginScene()) return false;
    framework::videoServices().clear(7);
    framework::videoServices().resetMatrices();
    framework::videoServices().setUp2DProjection();
    framework::videoServices().pushColor();
    // During the fade the image is darkened by level over fadeLength: level 0.25 with fadeLength 1
    // draws at a quarter brightness, and once level reaches fadeLength no tint is applied.
    if (fadeLength > level) {
        const float f = level / fadeLength;
        framework::videoServices().multiplyColor(Color(f, f, f, 1.0f));
    }
    if (usesLoadingTexture())
        framework::videoServices().drawLoadingTexture(m_loadingScreenTextureName);
    else
        framework::videoServices().drawLoadingImage();
    drawLoadingOverlay(framework::videoServices().canvas());
    // The colour pushed above is popped before the scene ends, so the tint does not carry into
    // later frames.
    framework::videoServices().popColor();
    framework::videoServices().endScene();
    // Returns the swap result; it is also false when the scene could not begin.
    return framework::videoServices().swapBackBuffer();
}

void Framework::drawLoadingOverlay(video::Canvas*) {}

void Framework::releaseLoadingScreen() {
    // Follows showLoadingScreen's branch; the texture is released by the name kept when it was
    // loaded.
    if (usesLoadingTexture()) {
        framework::videoServices().releaseLoadingTexture(m_loadingScreenTextureName);
    } else {
        framework::videoServices().releaseLoadingImage();
        m_loadingScreenImage = nullptr;
    }
}

void Framework::defineStrings() {
    // An undefined procedure is reported where it is looked up, once.
    bang::Interpreter* process = scriptManager().spawnByName(Symbol(u"defineStrings"));
    if (!process) return;
    // The script runs to its end here, and its result replaces m_settings as a whole only when it
    // is a dictionary.
    const bang::Token result = scriptManager().runToCompletion(process);
    if (result.type() != bang::TYPE_DICT) {
        logReport(u"defineStrings did not leave a dictionary; the settings stay as they were");
        return;
    }
    m_settings = result.dictionary();
}

// ---- frame statistics and services ----------------------------------------------------------

void Framework::recordFrame(std::uint32_t milliseconds) {
    ++m_frameCount;
    m_totalFrameMilliseconds += milliseconds;
    // Each distinct millisecond value gets one histogram entry: frames of 16, 17 and 16 leave 16
    // with 2 and 17 with 1.
    std::uint32_t* frames = m_frameHistogram.find(milliseconds);
    m_frameHistogram.insert(milliseconds, frames ? *frames + 1 : 1);
}

std::uint32_t Framework::framesTaking(std::uint32_t milliseconds) const {
    const std::uint32_t* frames = m_frameHistogram.find(milliseconds);
    return frames ? *frames : 0;
}

std::string Framework::frameRateReport() const {
    std::string text;
    char line[256];
    // Both zero checks avoid a division by zero; 120 frames in 2000 ms gives 60.00 frames per
    // second.
    const float framesPerSecond = m_frameCount == 0 || m_totalFrameMilliseconds == 0
                                      ? 0.0f
                                      : static_cast<float>(m_frameCount) * 1000.0f / m_totalFrameMilliseconds;
    std::snprintf(line, sizeof line, "FrameRate: %.2f frames per second (%d frames in %.2f seconds)\n",
                  framesPerSecond, static_cast<int>(m_frameCount), m_totalFrameMilliseconds * 0.001f);
    text += line;

    const std::string rule(84, '-');
    text += rule + "\n";
    text += "Frame rate histogram (number of ticks, number of frames, percentage of total frames)\n";
    // The recorded times in order (only those are printed, so a clock that once
    // jumped far ahead costs no long walk over empty times).
    container::Vector<std::uint32_t> times = m_frameHistogram.keys();
    std::vector<std::uint32_t> sorted(times.data(), times.data() + times.size());
    std::sort(sorted.begin(), sorted.end());
    std::uint32_t most = 0;
    // The largest count sets the scale at 40 stars and the others are drawn in proportion, so a
    // time with half as many frames gets 20.
    for (std::uint32_t t : sorted) most = std::max(most, framesTaking(t));
    for (std::uint32_t t : sorted) {
        const std::uint32_t n = framesTaking(t);
        if (n == 0) continue;
        std::snprintf(line, sizeof line, "%-4d) ", static_cast<int>(t));
        text += line;
        text += std::string(static_cast<std::size_t>(std::max(0, math::round(n * 40.0f / most))), '*');
        std::snprintf(line, sizeof line, " (%d frames, %.2f%%)\n", static_cast<int>(n),
                      100.0f * n / static_cast<float>(m_frameCount));
        text += line;
    }
    text += rule + "\n";
    return text;
}

void Framework::printFrameHistogram() const {
    // Written to standard error, which setUp may have redirected into the documents folder's
    // stderr file.
    std::fputs(frameRateReport().c_str(), stderr);
    std::fflush(stderr);
}

void Framework::frameRendered() { framework::videoServices().captureFrameRendered(); }

void Framework::showFramerate(bool show) {
    // The flag is kept here, so isFramerateShown answers without asking the video services.
    m_framerateShown = show;
    framework::videoServices().showFrameRateMeter(show);
}

bool Framework::isFramerateShown() const { return m_framerateShown; }

void Framework::toggleVideoCapture() { framework::videoServices().toggleVideoCapture(); }

String Framework::settingString(Symbol key, const char16_t* asker) const {
    const bang::Token* value = m_settings.lookup(key);
    // A missing or non-string value is reported through m_missingSettings with the key and the
    // asker, and gives an empty string.
    if (!value || value->type() != bang::TYPE_STRING) {
        m_missingSettings.report(u"setting string", key, asker);
        return String();
    }
    return value->string();
}
