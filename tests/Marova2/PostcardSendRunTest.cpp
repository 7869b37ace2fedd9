// A postcard sent from the program as a whole: a new player goes home, takes
// a photo with the camera button, writes a card on it and sends it. The game
// writes the card's two pictures into the documents folder and starts the
// postcard program beside itself, which asks the service where to store them,
// stores both and has the card sent; the service's hosts are loopback servers
// of the test (support/LoopbackServer.h).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Marova2/ProgramRunTesting.h"
#include "support/LogProblems.h"
#include "support/LoopbackServer.h"
#include "support/TestSupport.h"
#include "surface/JPEGLoader.h"
#include "surface/Surface.h"

namespace postcard_send_run {

using program_run::Pixel;
using program_run::pixelAt;
using testing_support::formField;
using testing_support::httpReply;
using testing_support::LoopbackServer;
using testing_support::requestBody;
using testing_support::requestLine;

// The title page's "New game", the home page's camera button, the photo
// page's "Send as a postcard" and the postcard page's "Send".
constexpr const char* NEW_GAME = "300 110";
constexpr const char* CAMERA = "300 40";
constexpr const char* SEND_AS_POSTCARD = "280 60";
constexpr const char* SEND = "600 60";

// The postcard's size, and where its first message line starts (from the
// back's centre, y up).
constexpr unsigned CARD_WIDTH = 512, CARD_HEIGHT = 384;
constexpr int MESSAGE_LEFT = -230, MESSAGE_TOP = 10;
constexpr Pixel MESSAGE_COLOUR{55, 89, 123};

// A point of a picture (y up).
struct Sample {
    unsigned x, y;
};
// The middles of the home page's buttons on the window ("Map", "Camera",
// "Shop" and "Quit").
constexpr Sample HOME_BUTTONS[] = {{100, 40}, {300, 40}, {500, 40}, {700, 40}};

// The sea's blues and the grass's greens on the photo.
bool isSea(const Pixel& p) { return p.b > 110 && p.b > p.g + 20 && p.g > p.r + 30 && p.r < 40; }
bool isGrass(const Pixel& p) { return p.g > 120 && p.g > p.r + 50 && p.g > p.b + 50; }

class PostcardSendRunTest : public program_run::ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        ASSERT_TRUE(queryHost.ok() && webHost.ok() && webStore.ok() && serveHost.ok());
        setRunEnvironment("MAROVA2_POSTCARD_QUERY_HOST", queryHost.host());
        setRunEnvironment("MAROVA2_POSTCARD_WEB_HOST", webHost.host());
        setRunEnvironment("MAROVA2_POSTCARD_MAILBOX", "postcards@example.org");
    }

    // The postcard program runs on after the game has ended: its requests to
    // the service, once the card has been sent (or after a minute).
    void waitForTheCard() {
        for (int i = 0; i < 600 && serveHost.connections() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    std::string queryReply() const {
        return httpReply("200 OK", "BEGIN_RESPONSE:\nok\nTue, 27 Mar 2007 21:15:45 +0000\n" + webStore.host() +
                                       " /store.pl\n" + serveHost.host() + " /serve.pl\n");
    }

    LoopbackServer serveHost{[](const std::string&) { return httpReply("200 OK", "sent"); }};
    LoopbackServer queryHost{[this](const std::string&) { return queryReply(); }};
    // The service's web host hears only of failures.
    LoopbackServer webHost{[](const std::string&) { return httpReply("404 Not Found"); }};
    int stored = 0;
    LoopbackServer webStore{[this](const std::string&) {
        return httpReply("200 OK", "BEGIN_RESPONSE:http://pictures.example.org/" + std::to_string(++stored) + ".jpg");
    }};
};

// Whether the colours differ by at most `tolerance` in each channel.
bool near(const Pixel& a, const Pixel& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Whether some pixel of the rectangle (y up) is near the colour.
bool holdsColour(const surface::Surface& picture, unsigned left, unsigned bottom, unsigned width, unsigned height,
                 const Pixel& colour, int tolerance) {
    for (unsigned y = bottom; y < bottom + height; ++y)
        for (unsigned x = left; x < left + width; ++x)
            if (near(pixelAt(picture, x, y), colour, tolerance)) return true;
    return false;
}

TEST_F(PostcardSendRunTest, APhotoSentAsAPostcardReachesTheServiceThroughThePostcardProgram) {
    // A new player made by the name page's procedure goes home; the replayed
    // clicks take the photo and open the postcard page, where the script
    // writes the name, the friend's address and the message before "Send".
    afterPostLoad(
        "{ 0.6 wait [ 'newProfile' 'typedName' ] ( text: \"Tapper\" ) readDictPathed startNewProfile\n"
        "  6 wait 'home' screenSwitch\n"
        "  1.6 wait screen println\n"
        "  1.3 wait screen println [ 'messageCompose' 'name' ] writeDictPathed 'text' lookup println\n"
        "  [ 'messageCompose' 'name' ] ( text: \"Captain Tapper\" ) readDictPathed\n"
        "  [ 'messageCompose' 'address' ] ( text: \"friend@example.net\" ) readDictPathed\n"
        "  [ 'messageCompose' 'message' ] ( textBox: ( text: \"Greetings from the island\" ) ) readDictPathed\n"
        "  [ 'messageCompose' 'message' ] writeDictPathed 'lines' lookup println\n"
        "  1 wait screen println 'postcardSent' pageState println\n"
        "  quit } spawn");
    const std::string playing = program_run::clickAt(0.2, NEW_GAME) + program_run::clickAt(7.4, CAMERA) +
                                program_run::clickAt(9.0, SEND_AS_POSTCARD) + program_run::clickAt(10.0, SEND);
    ASSERT_EQ(run({}, playing), 0) << log();
    EXPECT_EQ(output(), "snapshotDirect\nmessageCompose\n\"Tapper\"\n[\"Greetings from the \" \"island\"]\nhome\n"
                        "active\n")
        << log();
    EXPECT_EQ(testing_support::joinedProblems(testing_support::problemLines(log())), "");

    waitForTheCard();
    ASSERT_EQ(serveHost.connections(), 1) << log();
    // The query names the friend's domain; both pictures went to the store as
    // the game wrote them.
    EXPECT_EQ(requestLine(queryHost.request()), "GET /cgi-bin/mod-perl/postcardQueryMarova2.pl?domain=example.net");
    const std::vector<std::string> posted = webStore.requests(2);
    ASSERT_EQ(posted.size(), 2u);
    const std::string frontPath = documents() + "/postcardFront_0.jpg";
    const std::string backPath = documents() + "/postcardBack_0.jpg";
    EXPECT_EQ(testing_support::base64Decoded(formField(requestBody(posted[0]), "data")),
              testing_support::readFile(frontPath));
    EXPECT_EQ(testing_support::base64Decoded(formField(requestBody(posted[1]), "data")),
              testing_support::readFile(backPath));
    EXPECT_EQ(webHost.connections(), 0) << "a failure was reported";

    // The card: from the game's sender address, with the typed name, to the
    // friend, with the download link of the data folder's settings and in
    // the service's own language (no language field).
    const std::string form = requestBody(serveHost.request());
    EXPECT_EQ(formField(form, "from"), "postcards@marova2.example.org") << form;
    EXPECT_EQ(formField(form, "to"), "friend@example.net") << form;
    EXPECT_EQ(formField(form, "sender"), "Captain Tapper") << form;
    EXPECT_EQ(formField(form, "downloadLink"), "https://marova2.example.org/download") << form;
    EXPECT_EQ(form.find("language="), std::string::npos) << form;

    surface::Surface front, back;
    ASSERT_TRUE(surface::JPEGLoader::loadJPEG(string::fromUtf8(frontPath), front));
    ASSERT_TRUE(surface::JPEGLoader::loadJPEG(string::fromUtf8(backPath), back));
    for (const surface::Surface* picture : {&front, &back}) {
        EXPECT_EQ(picture->width(), CARD_WIDTH);
        EXPECT_EQ(picture->height(), CARD_HEIGHT);
    }
    if (HasFailure()) return;

    // The front is the photo: the island's sea and grass, and sea where the
    // home page's buttons are on the window (the flash neither).
    for (const Sample& sample : {Sample{0, 0}, Sample{32, 192}, Sample{480, 352}}) {
        SCOPED_TRACE(std::to_string(sample.x) + " " + std::to_string(sample.y));
        EXPECT_TRUE(isSea(pixelAt(front, sample.x, sample.y)));
    }
    for (const Sample& sample : {Sample{192, 192}, Sample{224, 176}}) {
        SCOPED_TRACE(std::to_string(sample.x) + " " + std::to_string(sample.y));
        EXPECT_TRUE(isGrass(pixelAt(front, sample.x, sample.y)));
    }
    for (const Sample& button : HOME_BUTTONS) {
        SCOPED_TRACE(std::to_string(button.x) + " " + std::to_string(button.y));
        EXPECT_TRUE(isSea(pixelAt(front, button.x * CARD_WIDTH / 800, button.y * CARD_HEIGHT / 600)));
    }

    // The back: the message's colour on its first line, from where the line
    // starts; none of it where a third line would be (the message has two).
    const unsigned lineX = CARD_WIDTH / 2 + MESSAGE_LEFT, lineY = CARD_HEIGHT / 2 + MESSAGE_TOP;
    EXPECT_TRUE(holdsColour(back, lineX, lineY - 4, 60, 20, MESSAGE_COLOUR, 24));
    EXPECT_FALSE(holdsColour(back, lineX, lineY - 60, 160, 20, MESSAGE_COLOUR, 24));
}

}  // namespace postcard_send_run
