// The postcard program as the game starts it, from end to end: the check value
// in a registry of the test's own, the service's hosts as loopback peers, and
// (where it is installed) a local storage service.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PostcardTestSupport.h"
#include "bang/Token.h"
#include "platform/Process.h"
#include "postcard/PostcardEntry.h"
#include "windows/Registry.h"

namespace {

using postcard_test::formField;
using postcard_test::httpReply;
using postcard_test::LoopbackServer;
using postcard_test::requestBody;
using postcard_test::requestLine;
using postcard_test::storageDate;
using testing_support::ScopedEnvironment;

// Written to the registry and passed as the last argument. The case test shows that "ck7value"
// does not match, so the comparison is case-sensitive.
constexpr const char* runCheckValue = "Ck7Value";
// The program's limits in these runs.
constexpr int waitMilliseconds = 400;
constexpr int exchangeMilliseconds = 800;

// Members are built in order, so the loopback servers exist before `service` reads their hosts.
class PostcardRunTest : public ::testing::Test {
protected:
    PostcardRunTest() {
        // EXPECT rather than ASSERT, because a fatal failure in a constructor does not stop the
        // test body.
        EXPECT_TRUE(windows::RegistryKey::set(windows::HKEY_CURRENT_USER, postcardCheckKey, postcardCheckValue,
                                              bang::Token(string::fromUtf8(runCheckValue))));
        EXPECT_TRUE(testing_support::writeFile(folder.file("front.jpg"), front));
        EXPECT_TRUE(testing_support::writeFile(folder.file("back.jpg"), back));
        // The program runs in this folder, which is where the cache check looks.
        std::filesystem::create_directory(workFolder);
    }

    // Runs the program in its own working folder; the exit code.
    int run(const std::string& check = runCheckValue) {
        // The positional arguments in the order the program reads them; the serve body checked
        // later shows the sender, recipient, name, link and language coming back from them.
        const std::vector<std::string> args{program,
                                            folder.file("data"),
                                            "http://example.org/get",
                                            "ann@example.org",
                                            "bob@example.net",
                                            "Ann Lee",
                                            folder.file("front.jpg"),
                                            folder.file("back.jpg"),
                                            "de",
                                            "1",
                                            "0",
                                            check};
        // Blocks until the program exits and returns its exit code.
        return platform::spawnAndWait(program, args, workFolder);
    }

    // Like the query test's reply, except that the serve pair always points at serveHost
    // /serve.pl.
    std::string instructions(const std::string& status, const std::string& store) const {
        return httpReply("200 OK", "BEGIN_RESPONSE:\n" + status + "\n" + storageDate + "\n" + store + "\n" +
                                       serveHost.host() + " /serve.pl\n");
    }

    // Every request any peer received is framed to its end and names its host.
    void expectEveryRequestWellFramed() {
        // Asks each peer for as many requests as it has had connections, so every request is
        // checked.
        for (LoopbackServer* server : {&queryHost, &webHost, &webStore, &serveHost})
            for (const std::string& request : server->requests(static_cast<std::size_t>(server->connections())))
                EXPECT_TRUE(postcard_test::isWellFramed(request)) << request.substr(0, 300);
    }

    const std::string program = testing_support::binaryPath("bin/postcard");
    testing_support::TempDir folder;
    const std::string workFolder = folder.file("work");
    const std::string front = postcard_test::patternBytes(2000);
    // 3000 bytes starting one byte later in the pattern than front, so the two pictures differ in
    // both length and content.
    const std::string back = postcard_test::patternBytes(3001).substr(1);
    // Points the registry at a file in the test folder, so the check value the program reads is
    // the one set above.
    ScopedEnvironment registry{"MAROVA2_USER_REGISTRY", (folder.path() + "/user-registry.txt").c_str()};
    ScopedEnvironment waitLimit{"MAROVA2_POSTCARD_WAIT_MILLISECONDS", std::to_string(waitMilliseconds).c_str()};
    ScopedEnvironment exchangeLimit{"MAROVA2_POSTCARD_EXCHANGE_MILLISECONDS",
                                    std::to_string(exchangeMilliseconds).c_str()};

    std::string serveStatus = "200 OK";
    LoopbackServer serveHost{[this](const std::string&) { return httpReply(serveStatus, "sent"); }};
    std::string queryReply;
    LoopbackServer queryHost{[this](const std::string&) { return queryReply; }};
    // Returns 404 for any GET under /Marova2/, so a refresh finds no list, and 200 for everything
    // else, such as reports.
    LoopbackServer webHost{[](const std::string& request) {
        return requestLine(request).rfind("GET /Marova2/", 0) == 0 ? httpReply("404 Not Found") : httpReply("200 OK");
    }};
    std::string webStoreStatus = "200 OK";
    int stored = 0;
    // Each upload increments `stored`, so the first picture gets 1.jpg and the second 2.jpg, as
    // the serve body expects.
    LoopbackServer webStore{[this](const std::string&) {
        return httpReply(webStoreStatus, "BEGIN_RESPONSE:http://pictures.example.org/" + std::to_string(++stored) + ".jpg");
    }};
    postcard_test::ScopedServiceHosts service{queryHost.host(), webHost.host()};
    // An unreachable storage host for every test except the one that installs a real service.
    postcard_test::ScopedStorageSettings storage{"storage.invalid"};
};

TEST_F(PostcardRunTest, WithEveryPeerUpThePostcardIsSent) {
    ASSERT_TRUE(queryHost.ok() && webHost.ok() && webStore.ok() && serveHost.ok());
    queryReply = instructions("ok", webStore.host() + " /store.pl");
    ASSERT_EQ(run(), 0);

    // The domain comes from the recipient address.
    EXPECT_EQ(requestLine(queryHost.request()),
              "GET /cgi-bin/mod-perl/postcardQueryMarova2.pl?domain=example.net");
    const std::vector<std::string> posted = webStore.requests(2);
    ASSERT_EQ(posted.size(), 2u);
    // Each upload carries one picture, base64-encoded in its data field, front first.
    EXPECT_EQ(postcard_test::base64Decoded(formField(requestBody(posted[0]), "data")), front);
    EXPECT_EQ(postcard_test::base64Decoded(formField(requestBody(posted[1]), "data")), back);

    const std::string body = requestBody(serveHost.request());
    EXPECT_EQ(body, "from=ann%40example.org&to=bob%40example.net&sender=Ann%20Lee"
                    "&image1URL=http%3A%2F%2Fpictures.example.org%2F1.jpg"
                    "&image2URL=http%3A%2F%2Fpictures.example.org%2F2.jpg"
                    "&downloadLink=http%3A%2F%2Fexample.org%2Fget&enableAlternateView=0&language=de");
    // Query, both pictures, then the postcard; nothing failed, nothing was cached.
    EXPECT_LT(queryHost.acceptOrder()[0], webStore.acceptOrder()[0]);
    EXPECT_LT(webStore.acceptOrder()[1], serveHost.acceptOrder()[0]);
    // No web traffic: nothing failed, so nothing was refreshed or reported.
    EXPECT_EQ(webHost.connections(), 0);
    EXPECT_FALSE(std::filesystem::exists(workFolder + "/instructionsPostcardQuery.!.bin"));
    expectEveryRequestWellFramed();
}

TEST_F(PostcardRunTest, EachFailedStepEndsTheRunWithExitCodeOne) {
    ASSERT_TRUE(queryHost.ok() && webHost.ok() && webStore.ok() && serveHost.ok());
    LoopbackServer silent(LoopbackServer::Behaviour::Silent);
    ASSERT_TRUE(silent.ok());
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string check;
        int queries, stores, serves, reports;
        std::function<void()> after;
    };
    // Holds the silent-host override for one case only; resetting it restores the fixture's
    // service hosts.
    std::unique_ptr<postcard_test::ScopedServiceHosts> silentQuery;
    // The counts show where each run stopped. A wrong check value contacts no one, an unknown
    // status stops after the query, and a failed upload stops after one upload with one report. A
    // failed serve follows both uploads, and a silent query host is asked once.
    const Case cases[] = {
        {"a check value in other letter case", [] {}, "ck7value", 0, 0, 0, 0, [] {}},
        {"the status unknown", [&] { queryReply = instructions("unknown", webStore.host() + " /store.pl"); },
         runCheckValue, 1, 0, 0, 0, [] {}},
        {"a failed upload",
         [&] {
             queryReply = instructions("ok", webStore.host() + " /store.pl");
             webStoreStatus = "500 Full";
         },
         runCheckValue, 1, 1, 0, 1, [&] { webStoreStatus = "200 OK"; }},
        {"a failed serve",
         [&] {
             queryReply = instructions("ok", webStore.host() + " /store.pl");
             serveStatus = "503 Later";
         },
         runCheckValue, 1, 2, 1, 1, [&] { serveStatus = "200 OK"; }},
        {"a silent query host",
         [&] { silentQuery = std::make_unique<postcard_test::ScopedServiceHosts>(silent.host(), webHost.host()); },
         runCheckValue, 0, 0, 0, 0, [&] { silentQuery.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const int queries = queryHost.connections();
        const int stores = webStore.connections();
        const int serves = serveHost.connections();
        const std::vector<std::string> webBefore = webHost.requests();
        const std::size_t reports = postcard_test::reportLines(webBefore).size();
        // A failure ends the run: the counts below show that no later step ran.
        EXPECT_EQ(run(c.check), 1);
        EXPECT_EQ(queryHost.connections() - queries, c.queries);
        EXPECT_EQ(webStore.connections() - stores, c.stores);
        EXPECT_EQ(serveHost.connections() - serves, c.serves);
        // Asks the web host for its earlier requests plus the number of reports this case expects.
        const std::vector<std::string> webAfter = webHost.requests(webBefore.size() + c.reports);
        EXPECT_EQ(postcard_test::reportLines(webAfter).size() - reports, static_cast<std::size_t>(c.reports));
        c.after();
    }
    // Only the silent-host case reached the silent server.
    EXPECT_EQ(silent.connections(), 1);
    expectEveryRequestWellFramed();
}

TEST_F(PostcardRunTest, BothPicturesLandInTheStorageService) {
    postcard_test::StorageServicePeer service("postcard-pictures");
    // Skips the test when no local storage service can be reached.
    if (!service.skip.empty()) GTEST_SKIP() << service.skip;
    postcard_test::ScopedStorageSettings storageService(service.host);
    queryReply = instructions("ok", "s3 postcard-pictures");
    ASSERT_EQ(run(), 0);

    const std::string body = requestBody(serveHost.request());
    const std::string prefix = "http://" + service.host + "/postcard-pictures/";
    const std::string pictures[2] = {formField(body, "image1URL"), formField(body, "image2URL")};
    const std::string* bytes[2] = {&front, &back};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(pictures[i]);
        ASSERT_EQ(pictures[i].rfind(prefix, 0), 0u) << body;
        // The stored object must match its picture in size and SHA-1, and be stored as a public
        // JPEG.
        EXPECT_EQ(service.describe(pictures[i].substr(prefix.size())),
                  std::to_string(bytes[i]->size()) + " " + postcard_test::sha1Hex(*bytes[i]) + " mime/jpeg public");
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_EQ(webHost.connections(), 0);
    expectEveryRequestWellFramed();
}

}  // namespace
