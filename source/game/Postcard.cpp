/*
 * Turns a script's postcard request into two JPEG files and a detached sender process. The
 * constructor fixes numbered file paths in the documents folder from a per-run counter. send then
 * writes the front from the camera snapshot and renders the back on the canvas before
 * screenshotting a centred 512 by 384 rectangle. Finally it starts the sender program with the
 * paths and settings as arguments. removeOldPostcardPictures later deletes files that match the
 * same name pattern.
 */
#include "game/Postcard.h"

#include <cstdio>

#include "Marova2/Marova2.h"
#include "animation/Skeleton.h"
#include "bang/Array.h"
#include "bang/BuiltinArguments.h"
#include "bang/Database.h"
#include "bang/KorveldDatabase.h"
#include "bang/Token.h"
#include "distributor/Distributor.h"
#include "distributor/MarovaDistributor.h"
#include "framework/VideoServices.h"
#include "game/PhotoScreens.h"
#include "gui/WidgetSupport.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/ProgramFile.h"
#include "surface/JPEGLoader.h"
#include "surface/Surface.h"
#include "text/FormattedText.h"
#include "video/Canvas.h"
#include "windows/Registry.h"

namespace game {

namespace {

constexpr std::uint32_t POSTCARD_WIDTH = 512;
constexpr std::uint32_t POSTCARD_HEIGHT = 384;
// Quality passed to every JPEG save, for both the front and the back.
constexpr int POSTCARD_JPEG_QUALITY = 90;
// The message on the back: from its left end at (-230, 10) about the card's
// centre, each line 28 pixels below the one before, in the colour 55, 89, 123.
constexpr float POSTCARD_MESSAGE_LEFT = -230.0f;
constexpr float POSTCARD_MESSAGE_TOP = 10.0f;
constexpr float POSTCARD_MESSAGE_LINE_STEP = 28.0f;
const Color POSTCARD_MESSAGE_TINT(0.21568628f, 0.34901962f, 0.48235294f, 1.0f);
constexpr const char16_t* POSTCARD_FRONT_PREFIX = u"postcardFront_";
constexpr const char16_t* POSTCARD_BACK_PREFIX = u"postcardBack_";

// The cards sent in this run so far: the next card's pictures carry this number.
std::uint32_t postcardsSentThisRun = 0;

String postcardDocumentsFolder() {
    Framework* application = Framework::instance();
    // Falls back to the current folder "." when no framework instance exists. Pictures and the
    // sender's working folder then sit there.
    return application ? application->documentsFolderOrDefault() : String(u".");
}

String postcardDataFolder() {
    Database* database = Database::defaultDatabase();
    return database ? database->path() : String(u".");
}

bool savePostcardPicture(const String& path, const surface::Surface& picture) {
    // An invalid picture writes nothing and returns false. Other formats are saved through a
    // converted RGB888 copy.
    if (!picture.isValid()) return false;
    if (picture.format() == surface::RGB888)
        return surface::JPEGLoader::saveJPEG(path, picture, POSTCARD_JPEG_QUALITY, false);
    surface::Surface converted;
    converted.convertFrom(picture, surface::RGB888, false);
    return surface::JPEGLoader::saveJPEG(path, converted, POSTCARD_JPEG_QUALITY, false);
}

bool isPostcardPictureName(const std::string& name) {
    const std::string front = String(POSTCARD_FRONT_PREFIX).toUtf8();
    const std::string back = String(POSTCARD_BACK_PREFIX).toUtf8();
    const bool prefixed = name.compare(0, front.size(), front) == 0 || name.compare(0, back.size(), back) == 0;
    // Matches only names with a front or back prefix that end in lower-case ".jpg". For example,
    // "postcardBack_7.jpg" matches, but "notes.jpg" and "postcardFront_1.JPG" do not.
    return prefixed && name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
}

}  // namespace

Postcard::Postcard(const String& senderName, const String& recipient, const bang::Array& lines)
    : m_senderName(senderName), m_recipient(recipient) {
    for (unsigned i = 0; i < lines.size(); ++i)
        if (lines.get(i).type() == bang::TYPE_STRING) m_lines.put(lines.get(i).string());
    const String folder = postcardDocumentsFolder();
    // Post-increment: this card gets the current count and the next card gets one more.
    const String number = string::fromUInt(postcardsSentThisRun++);
    m_frontPath = folder + u"/" + POSTCARD_FRONT_PREFIX + number + u".jpg";
    m_backPath = folder + u"/" + POSTCARD_BACK_PREFIX + number + u".jpg";
}

void Postcard::send() {
    // The write results are not checked here, so the sender starts whatever they return.
    writeFront();
    writeBack();
    startSender();
}

bool Postcard::writeFront() {
    surface::Surface front;
    screen::CameraScreen::copySnapshot(front);
    return savePostcardPicture(m_frontPath, front);
}

bool Postcard::writeBack() {
    video::Canvas* canvas = video::Canvas::instance();
    // Without a canvas, no back picture is written.
    if (!canvas) return false;
    const Size2D window = framework::videoServices().windowSize();
    const float width = static_cast<float>(window.w);
    const float height = static_cast<float>(window.h);
    // The scene is drawn only when beginScene succeeds, but the screenshot below is taken either
    // way.
    if (canvas->beginScene()) {
        canvas->clearBuffers(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH | video::Canvas::CLEAR_STENCIL);
        canvas->resetMatrices();
        canvas->setupProjection2DForSize(window);
        canvas->fillScreen(Color(1.0f, 1.0f, 1.0f, 1.0f));
        canvas->pushMatrix();
        // The origin moves to the window centre, so the card skeleton and the message offsets are
        // measured from there.
        canvas->translateXY(width * 0.5f, height * 0.5f);
        // Without an asset database, the back stays plain white.
        if (KorveldDatabase* assets = db()) {
            if (animation::Skeleton* card = GUI::namedSkeleton(Symbol(u"postcardBack"))) {
                card->pose(0.0f);
                card->render(*canvas);
            }
            canvas->pushColor();
            canvas->multiplyColor(POSTCARD_MESSAGE_TINT);
            text::FormattedText line(assets, Symbol(u"fontSmall"));
            line.style().setAlignment(math::Vector2D(0.0f, 0.0f));
            // Lines below the card's lower edge cannot show: they are not drawn.
            const float lowest = -static_cast<float>(POSTCARD_HEIGHT) / 2.0f - POSTCARD_MESSAGE_LINE_STEP;
            // The cut-off is -384/2 - 28 = -220. Lines sit at y = 10, -18, ..., -214, so at most
            // nine lines are drawn.
            float y = POSTCARD_MESSAGE_TOP;
            for (unsigned i = 0; i < m_lines.size() && y > lowest; ++i, y -= POSTCARD_MESSAGE_LINE_STEP) {
                line.setText(*m_lines.getRef(i));
                line.setPosition(POSTCARD_MESSAGE_LEFT, y);
                line.render(*canvas);
            }
            canvas->popColor();
        }
        canvas->popMatrix();
        canvas->endScene();
    }
    surface::Surface back;
    const float cardWidth = static_cast<float>(POSTCARD_WIDTH);
    const float cardHeight = static_cast<float>(POSTCARD_HEIGHT);
    // For a 1024 by 768 window, the card rectangle is (256, 192, 512, 384).
    const math::Rectangle card(width * 0.5f - cardWidth / 2.0f, height * 0.5f - cardHeight / 2.0f, cardWidth,
                               cardHeight);
    // A failed screenshot returns false and writes no back file.
    if (!canvas->screenshot(card, back)) return false;
    return savePostcardPicture(m_backPath, back);
}

std::vector<std::string> Postcard::senderArguments(const String& checkValue) const {
    const distributor::MarovaDistributor* settings = distributor::MarovaDistributor::instance();
    const Marova2* application = Marova2::instance();
    const Framework* framework = Framework::instance();
    // Without distributor settings, both download and alternate view are sent as "1".
    const bool download = settings ? settings->enablePostcardDownload() : true;
    const bool alternateView = settings ? settings->enablePostcardAlternateView() : true;
    // Eleven values in a fixed order. A missing application, settings or framework gives an empty
    // string in its place.
    return {
        postcardDataFolder().toUtf8(),
        application ? application->linkURL().toUtf8() : std::string(),
        settings ? settings->postcardFromAddress().toUtf8() : std::string(),
        m_recipient.toUtf8(),
        m_senderName.toUtf8(),
        m_frontPath.toUtf8(),
        m_backPath.toUtf8(),
        framework ? framework->settingString(Symbol(u"postcardLanguage"), u"game::Postcard").toUtf8() : std::string(),
        download ? "1" : "0",
        alternateView ? "1" : "0",
        checkValue.toUtf8(),
    };
}

void Postcard::startSender() {
    bang::Token checkValue;
    const String key = distributor::registryKey();
    // Without a string value under "pck" in the distributor's key, no program starts, though both
    // pictures are already on disk.
    if (!windows::RegistryKey::get(windows::HKEY_CURRENT_USER, key, String(u"pck"), checkValue) ||
        checkValue.type() != bang::TYPE_STRING)
        return;
    const std::string program = postcardProgram(postcardDataFolder());
    std::vector<std::string> arguments = senderArguments(checkValue.string());
    // The argument list begins with the program's own path, followed by the eleven values.
    arguments.insert(arguments.begin(), program);
    // The program keeps its host cache in its working folder.
    if (!platform::startDetached(program, arguments, postcardDocumentsFolder().toUtf8()))
        std::fputs("error sending postcard\n", stderr);
}

std::string postcardProgram(const String& dataFolder) {
    // The data folder joined with a backslash and "Postcard.exe", passed through
    // platform::programFile.
    return platform::programFile((dataFolder + u"\\Postcard.exe").toUtf8());
}

void removeOldPostcardPictures() {
    const std::string folder = postcardDocumentsFolder().toUtf8();
    std::vector<platform::DirectoryEntry> entries;
    // If the folder cannot be listed, nothing is removed.
    if (!platform::listDirectory(folder, entries)) return;
    for (const platform::DirectoryEntry& entry : entries)
        if (!entry.isDirectory && isPostcardPictureName(entry.name)) platform::removeFile(folder + "/" + entry.name);
}

void builtin_sendAPostcard(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_sendAPostcard");
    bang::Array messageLines;
    String to;
    String from;
    // The arguments are taken as messageLines, then "to", then "from", stopping at the first that
    // fails. "from" becomes the sender and "to" the recipient.
    if (!arguments.popArray(u"messageLines", messageLines) || !arguments.popString(u"to", to) ||
        !arguments.popString(u"from", from))
        return;
    Postcard card(from, to, messageLines);
    card.send();
}

}  // namespace game
