// A photo and a postcard as a player takes and sends them, in process on the
// project's data folder as the game loads it: a new player made on the name
// page goes home, the camera button's flash, the photo flying in with the
// island beneath, the postcard page with the player's name, the addresses it
// refuses (nothing written) and the one it sends (both pictures written, the
// sender's name kept in the saved game, back home with a note). Also the
// distribution settings the data folder gives the postcards, and the flash
// that is gone from every photo.
//
// The canvas records what is drawn; its window grab hands back a picture of
// the window's size in one colour, so that the photo and the card's back can
// be written.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Marova2/Marova2.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "framework/Input.h"
#include "game/PhotoScreens.h"
#include "game/Postcard.h"
#include "gui/Button.h"
#include "gui/TextEntry.h"
#include "gui/game/SnapshotWidget.h"
#include "minigame/RoadFixture.h"
#include "screen/ScreenManager.h"
#include "support/LogProblems.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace postcard_path_test {

namespace fs = std::filesystem;
using marova2_testing::isPageOpen;

// A recording canvas whose window grab gives the rectangle in the sea's blue.
class GrabbingCanvas : public video_testing::RecordingCanvas {
public:
    bool screenshot(const math::Rectangle& area, surface::Surface& out) override {
        out.allocate(static_cast<std::uint32_t>(area.m_w), static_cast<std::uint32_t>(area.m_h), surface::RGB888);
        out.fill(20, 110, 170, 255);
        return true;
    }
};

class PostcardPathTest : public minigame_testing::RoadFixture {
protected:
    video_testing::RecordingCanvas* makeCanvas() override { return new GrabbingCanvas(); }

    void SetUp() override {
        RoadFixture::SetUp();
        if (HasFatalFailure()) return;
        screen::CameraScreen::forgetSnapshot();
        newPlayerAtHome(u"rover");
    }

    // A new player of the name, typed on the name page's letter keys, on the
    // home island (the story's first visit to the quest log passed over).
    void newPlayerAtHome(const std::u16string& letters) {
        ASSERT_EQ(currentScreen(), "title");
        testing_support::CaptureStream quiet;
        clickWidget(u"welcome", u"newGame");
        for (char16_t letter : letters) {
            const char16_t key[] = {u'k', u'e', u'y', static_cast<char16_t>(letter - u'a' + u'A'), 0};
            clickWidget(u"newProfile", key);
        }
        clickWidget(u"newProfile", u"start");
        screen::ScreenManager::instance()->switchTo(Symbol(u"home"));
        frames(1);
        ASSERT_EQ(currentScreen(), "home");
        player = user::UserManager::currentProfile();
        ASSERT_NE(player, nullptr);
    }
    void clickWidget(const char16_t* page, const char16_t* name) {
        GUI::Widget* found = widget(page, name);
        ASSERT_NE(found, nullptr) << std::u16string(name).size();
        click(pointOf(*found));
    }
    // Characters as the keyboard types them, one a frame.
    void type(const std::u16string& text) {
        for (char16_t character : text) {
            framework::Input::instance()->characterTyped(character);
            frames(1);
        }
    }
    // The field's text replaced by what the player types into it.
    void retype(const char16_t* field, const std::u16string& text) {
        auto* entry = dynamic_cast<GUI::TextEntry*>(widget(u"messageCompose", field));
        ASSERT_NE(entry, nullptr);
        entry->setText(String());
        clickWidget(u"messageCompose", field);
        type(text);
    }
    // The camera button, then the frames until the photo is shown.
    void takePhoto() {
        clickWidget(u"homeInterface", u"cameraButton");
        for (unsigned i = 0; i < 30 && currentScreen() != "snapshotDirect"; ++i) frames(1);
        ASSERT_EQ(currentScreen(), "snapshotDirect");
    }
    // The postcard pictures in the documents folder ("postcardFront_<k>.jpg",
    // "postcardBack_<k>.jpg"; k counts the cards of the process).
    std::vector<std::string> postcardPictures() const {
        std::vector<std::string> names;
        if (!fs::is_directory(documents.folder())) return names;
        for (const auto& entry : fs::directory_iterator(documents.folder())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("postcard", 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static unsigned texturesNamed(const char16_t* name) {
        container::Vector<Symbol> names;
        db()->textureManager()->names(names, String());
        unsigned count = 0;
        for (unsigned i = 0; i < names.size(); ++i) count += names.get(i) == Symbol(name) ? 1 : 0;
        return count;
    }
    std::string text(const char16_t* page, const char16_t* name) {
        bang::Dictionary written;
        if (GUI::Widget* found = widget(page, name)) found->write(written);
        String value;
        bang::lookup(written, Symbol(u"text"), bang::TYPE_STRING, value, u"test");
        return value.toUtf8();
    }

    marova2_testing::ScopedDocuments documents;
    user::Profile* player = nullptr;
};

TEST_F(PostcardPathTest, TheCameraTakesAPhotoThatFliesInAndOffersAPostcard) {
    testing_support::CaptureStream log;
    clickWidget(u"homeInterface", u"cameraButton");
    EXPECT_EQ(currentScreen(), "camera");
    EXPECT_TRUE(isPageOpen(u"cameraFlash"));
    EXPECT_TRUE(isPageOpen(u"islandView"));

    for (unsigned i = 0; i < 30 && currentScreen() != "snapshotDirect"; ++i) frames(1);
    ASSERT_EQ(currentScreen(), "snapshotDirect");
    EXPECT_TRUE(isPageOpen(u"islandView"));
    EXPECT_TRUE(isPageOpen(u"snapshotDirect"));
    EXPECT_FALSE(isPageOpen(u"homeInterface"));
    EXPECT_FALSE(isPageOpen(u"cameraFlash"));
    EXPECT_EQ(texturesNamed(u"snapshot"), 1u);

    auto* photo = dynamic_cast<GUI::SnapshotWidget*>(widget(u"snapshotDirect", u"photo"));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->state(), GUI::SnapshotWidget::ENTERING);
    frames(30);
    EXPECT_EQ(photo->state(), GUI::SnapshotWidget::SHOWN);

    clickWidget(u"snapshotDirect", u"send");
    ASSERT_EQ(currentScreen(), "messageCompose");
    EXPECT_EQ(text(u"messageCompose", u"name"), "Rover");
    EXPECT_EQ(text(u"messageCompose", u"address"), "");

    // Writing turns the photo over onto its back.
    auto* small = dynamic_cast<GUI::SnapshotWidget*>(widget(u"messageCompose", u"photo"));
    ASSERT_NE(small, nullptr);
    frames(30);
    clickWidget(u"messageCompose", u"message");
    type(u"Hello");
    frames(40);
    EXPECT_EQ(small->state(), GUI::SnapshotWidget::BACK);

    EXPECT_EQ(testing_support::joinedProblems(testing_support::problemLines(log.text())), "");
}

TEST_F(PostcardPathTest, BackLeavesEitherPageForHome) {
    struct Case {
        const char* page;
        bool compose;
    };
    for (const Case& c : {Case{"snapshotDirect", false}, Case{"messageCompose", true}}) {
        SCOPED_TRACE(c.page);
        takePhoto();
        if (c.compose) clickWidget(u"snapshotDirect", u"send");
        ASSERT_EQ(currentScreen(), c.page);
        clickWidget(c.compose ? u"messageCompose" : u"snapshotDirect", u"back");
        EXPECT_EQ(currentScreen(), "home");
        EXPECT_TRUE(isPageOpen(u"homeInterface"));
        EXPECT_FALSE(isPageOpen(u"snapshotDirect"));
        EXPECT_FALSE(isPageOpen(u"messageCompose"));
        EXPECT_TRUE(postcardPictures().empty());
    }
}

TEST_F(PostcardPathTest, OnlyAnAddressOfTheRightFormSendsTheCard) {
    takePhoto();
    clickWidget(u"snapshotDirect", u"send");
    ASSERT_EQ(currentScreen(), "messageCompose");
    testing_support::CaptureStream log;

    for (const char16_t* refused : {u"friend.example.org", u"@example.org", u"a@b@example.org", u"a@.com",
                                    u"first.last@example", u"friend@example."}) {
        SCOPED_TRACE(String(refused).toUtf8());
        retype(u"address", refused);
        clickWidget(u"messageCompose", u"send");
        EXPECT_EQ(currentScreen(), "messageCompose");
        EXPECT_NE(text(u"messageCompose", u"note"), "");
        EXPECT_TRUE(postcardPictures().empty());
    }

    retype(u"name", u"Captain Rover");
    retype(u"address", u"friend@example.org");
    clickWidget(u"messageCompose", u"message");
    type(u"Greetings from the island");
    clickWidget(u"messageCompose", u"send");
    EXPECT_EQ(currentScreen(), "home");
    EXPECT_TRUE(isPageOpen(u"postcardSent"));
    const std::vector<std::string> pictures = postcardPictures();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].rfind("postcardBack_", 0), 0u);
    EXPECT_EQ(pictures[1].rfind("postcardFront_", 0), 0u);
    EXPECT_EQ(pictures[0].substr(13), pictures[1].substr(14)) << "one card's pair";
    EXPECT_EQ(player->postcardName().toUtf8(), "Captain Rover");

    ASSERT_TRUE(user::UserManager::instance().save());
    const bang::Dictionary saved = documents.saved(std::to_string(player->fileIndex()) + ".!.bin");
    String kept;
    EXPECT_TRUE(bang::lookup(saved, Symbol(u"postcardName"), bang::TYPE_STRING, kept, u"test"));
    EXPECT_EQ(kept.toUtf8(), "Captain Rover");

    clickWidget(u"postcardSent", u"ok");
    EXPECT_FALSE(isPageOpen(u"postcardSent"));
    EXPECT_EQ(testing_support::joinedProblems(testing_support::problemLines(log.text())), "");
}

TEST_F(PostcardPathTest, TheDataFolderGivesThePostcardsTheirLinkAndSender) {
    ASSERT_NE(Marova2::instance(), nullptr);
    EXPECT_EQ(Marova2::instance()->linkURL().toUtf8(), "https://marova2.example.org/download");
    bang::Array lines;
    const game::Postcard card(String(u"Rover"), String(u"friend@example.org"), lines);
    const std::vector<std::string> arguments = card.senderArguments(String(u"abc"));
    ASSERT_EQ(arguments.size(), 11u);
    EXPECT_EQ(arguments[1], "https://marova2.example.org/download");
    EXPECT_EQ(arguments[2], "postcards@marova2.example.org");
    EXPECT_EQ(arguments[8], "1");
    EXPECT_EQ(arguments[9], "1");
}

// Whatever the flash leaves on the window when the picture is taken is in
// the photo: after "endFlash" nothing of it draws.
TEST_F(PostcardPathTest, TheFlashIsGoneBeforeEveryPhoto) {
    for (const char16_t* name : {u"camera", u"taskComplete"}) {
        SCOPED_TRACE(String(name).toUtf8());
        screen::Screen* shot = screen::ScreenManager::instance()->screen(Symbol(name));
        ASSERT_NE(shot, nullptr);
        testing_support::CaptureStream log;
        shot->runScript(Symbol(u"beginFlash"), bang::Dictionary());
        EXPECT_TRUE(isPageOpen(u"cameraFlash"));
        GUI::Widget* flash = widget(u"cameraFlash", u"flash");
        ASSERT_NE(flash, nullptr);
        frames(2);
        canvas->log.clear();
        flash->renderSelf(*canvas);
        EXPECT_FALSE(canvas->log.empty()) << "the flash whitens the window";

        shot->runScript(Symbol(u"endFlash"), bang::Dictionary());
        canvas->log.clear();
        flash->renderSelf(*canvas);
        EXPECT_TRUE(canvas->log.empty());
        frames(1);
        EXPECT_FALSE(isPageOpen(u"cameraFlash"));
        EXPECT_EQ(testing_support::joinedProblems(testing_support::problemLines(log.text())), "");
    }
}

}  // namespace postcard_path_test
