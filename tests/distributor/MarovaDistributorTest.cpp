// The game's distributor settings from "/distributor.xml", and the per-run
// postcard check value.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>

#include "bang/Database.h"
#include "bang/Token.h"
#include "distributor/InstallToken.h"
#include "distributor/MarovaDistributor.h"
#include "framework/FrameworkTesting.h"
#include "math/Random.h"
#include "support/TestSupport.h"
#include "windows/Registry.h"

namespace {

using distributor::MarovaDistributor;

// Each test gets a fresh temporary folder as the default database's path, so the "distributor.xml"
// that read() writes there is the file readSettings finds. TearDown destroys the distributor
// instance so that one installed by a test does not carry into the next.
class MarovaDistributorTest : public framework_testing::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Database::defaultDatabase()->setPath(string::fromUtf8(dir.path()));
    }
    void TearDown() override {
        distributor::Distributor::destroyInstance();
        FrameworkFixture::TearDown();
    }

    // A fresh distributor that read the file holding the text.
    std::unique_ptr<MarovaDistributor> read(const std::string& xml) {
        // The file has to exist before readSettings runs, because the settings are read only in
        // that call and not when the distributor is constructed.
        testing_support::writeFile(dir.file("distributor.xml"), xml);
        auto settings = std::make_unique<MarovaDistributor>();
        // The capture lives until read() returns, so the parser's messages about malformed cases
        // stay out of the test output.
        testing_support::CaptureStream quiet;   // the parser's reports
        settings->readSettings();
        return settings;
    }

    testing_support::TempDir dir;
};

// No file is written into the fresh folder, so readSettings finds nothing: both texts stay empty
// and both switches stay on.
TEST_F(MarovaDistributorTest, WithoutTheFileTheDefaultsStay) {
    MarovaDistributor settings;
    settings.readSettings();
    EXPECT_EQ(settings.downloadURL().numChars(), 0u);
    EXPECT_EQ(settings.postcardFromAddress().numChars(), 0u);
    EXPECT_TRUE(settings.enablePostcardDownload());
    EXPECT_TRUE(settings.enablePostcardAlternateView());
}

TEST_F(MarovaDistributorTest, TheFourElementsAreReadWhereverTheyStand) {
    const std::unique_ptr<MarovaDistributor> settings = read(
        "<distributor><postcards><download_url>www.example.com/get?a=1&amp;b=2</download_url>"
        "<postcard_from_address>  cards@example.com\n</postcard_from_address></postcards>"
        "<enable_postcard_download>false</enable_postcard_download>"
        "<enable_postcard_alternate_view>FaLsE</enable_postcard_alternate_view></distributor>");
    // The texts as written, entities decoded and blanks kept.
    EXPECT_EQ(settings->downloadURL().toUtf8(), "www.example.com/get?a=1&b=2");
    EXPECT_EQ(settings->postcardFromAddress().toUtf8(), "  cards@example.com\n");
    // "FaLsE" switches off as well as "false", so the comparison ignores letter case.
    EXPECT_FALSE(settings->enablePostcardDownload());
    EXPECT_FALSE(settings->enablePostcardAlternateView());
}

// Only "false", in any letter case and with nothing around it, turns the switch off. Any other
// text, including " false" with a leading blank, "no", "0" or an empty element, leaves it on.
TEST_F(MarovaDistributorTest, SwitchesTakeOnlyTrueOrFalse) {
    const struct {
        const char* text;
        bool download;
    } cases[] = {
        {"false", false}, {"FALSE", false}, {"no", true}, {" false", true}, {"0", true}, {"", true}, {"TRUE", true},
    };
    // Each case writes and reads its own file, and the streamed text names the case that failed.
    for (const auto& c : cases)
        EXPECT_EQ(read(std::string("<d><enable_postcard_download>") + c.text + "</enable_postcard_download></d>")
                      ->enablePostcardDownload(),
                  c.download)
            << "'" << c.text << "'";
    // The last of several wins.
    EXPECT_TRUE(read("<d><enable_postcard_download>false</enable_postcard_download>"
                     "<enable_postcard_download>true</enable_postcard_download></d>")
                    ->enablePostcardDownload());
}

TEST_F(MarovaDistributorTest, OnlyTextElementsOfTheExactNamesCount) {
    const struct {
        const char* what;
        const char* xml;
        const char* url;
    } cases[] = {
        {"another letter case", "<d><Download_url>http://a</Download_url></d>", ""},
        {"an element with children", "<d><download_url><x>http://a</x></download_url></d>", ""},
        {"the last of several", "<d><download_url>http://a</download_url><download_url>http://b</download_url></d>",
         "http://b"},
        {"the document's own element", "<download_url>http://c</download_url>", "http://c"},
        // The parser stops at an error; what came before it stays.
        {"before a syntax error", "<d><download_url>http://d</download_url><x y='1'>z</x></d>", "http://d"},
    };
    // An empty expected URL means the default is kept. Element names must match exactly, including
    // case, and the element must hold only text. The root element also counts when it has the
    // name.
    for (const auto& c : cases) EXPECT_EQ(read(c.xml)->downloadURL().toUtf8(), c.url) << c.what;
}

// instance() gives null while a plain Distributor is installed. It gives the object once a
// MarovaDistributor is installed; that object is left for TearDown to destroy.
TEST_F(MarovaDistributorTest, TheInstalledDistributorIsFoundWhenItIsTheGames) {
    distributor::Distributor::setInstance(new distributor::Distributor());
    EXPECT_EQ(MarovaDistributor::instance(), nullptr);
    auto* game = new MarovaDistributor();
    distributor::Distributor::setInstance(game);
    EXPECT_EQ(MarovaDistributor::instance(), game);
}

// The check value is three random() draws written in lowercase hexadecimal, last draw first.
// Reseeding with the same value makes makeInstallToken repeat the three draws read here.
TEST_F(MarovaDistributorTest, TheCheckValueListsThreeDrawsLastFirstInHexadecimal) {
    math::seedRandom(12345);
    const int first = math::random();
    const int second = math::random();
    const int third = math::random();
    char expected[32];
    // "%x" writes no leading zeros, so each draw takes as many digits as its value needs.
    std::snprintf(expected, sizeof expected, "%x%x%x", third, second, first);
    math::seedRandom(12345);
    EXPECT_EQ(distributor::makeInstallToken().toUtf8(), expected);
    // This seed draws 0, 38 and 7719: the 0 is one digit, last.
    math::seedRandom(2708534849u);
    // Traced: 7719 is 1e27, 38 is 26 and 0 is 0, and third-first order gives "1e27" + "26" + "0".
    EXPECT_EQ(distributor::makeInstallToken().toUtf8(), "1e27260");

    testing_support::TempDir stores;
    const std::string store = stores.file("user-registry.txt");
    // The environment variable points the current user's registry at a file in the temporary
    // folder, so storeInstallToken writes its value there.
    testing_support::ScopedEnvironment user("MAROVA2_USER_REGISTRY", store.c_str());
    // Twenty unseeded runs: every value stored under "pck" must be a string of 3 to 12 lowercase
    // hexadecimal digits.
    for (int run = 0; run < 20; ++run) {
        distributor::storeInstallToken();
        bang::Token value;
        ASSERT_TRUE(windows::RegistryKey::get(windows::HKEY_CURRENT_USER, String(u"Software\\NUV\\FrameworkTest"),
                                              String(u"pck"), value));
        ASSERT_EQ(value.type(), bang::TYPE_STRING);
        EXPECT_TRUE(std::regex_match(value.string().toUtf8(), std::regex("[0-9a-f]{3,12}")))
            << value.string().toUtf8();
    }
}

}  // namespace
