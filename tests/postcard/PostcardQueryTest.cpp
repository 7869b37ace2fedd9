// The instruction query against loopback query hosts and a loopback web host,
// with the host cache in a folder of the test's own. The postcard's build keeps
// its assertions, so a cache or a reply that ended the run would end the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PostcardTestSupport.h"
#include "bang/Serializer.h"
#include "bang/Token.h"
#include "math/Random.h"
#include "postcard/PostcardQuery.h"

namespace {

using postcard_test::httpReply;
using postcard_test::LoopbackServer;
using postcard_test::requestLine;
using postcard_test::storageDate;

// Path the default host is asked on; the tests expect the request line to be "GET " plus this path
// plus the encoded domain query.
constexpr const char* queryPath = "/cgi-bin/mod-perl/postcardQueryMarova2.pl";
// The web host treats only this exact request line as a request for a fresh host list, and answers
// every other request with 200 "thanks".
constexpr const char* refreshLine = "GET /Marova2/instructionsPostcardQuery.!";
// Cache file, looked up in the test folder because that folder is made current; the text list read
// beside it has the same name without ".bin".
constexpr const char* cacheName = "instructionsPostcardQuery.!.bin";

// A 200 reply whose body is the tag and then four lines: status, storage date, store words and
// serve words. Other hosts pass their own status, so the status shows which host answered.
std::string instructionReply(const std::string& status = "ok", const std::string& store = "s3 postcard-pictures",
                             const std::string& serve = "serve.example.org /serve.pl") {
    return httpReply("200 OK", "BEGIN_RESPONSE:\n" + status + "\n" + storageDate + "\n" + store + "\n" + serve + "\n");
}

// One cache entry: an array of exactly two strings, host then path, which is the shape the cache
// tests treat as usable.
bang::Token hostEntryToken(const std::string& host, const std::string& path) {
    bang::Array entry;
    entry.append(bang::Token(string::fromUtf8(host)));
    entry.append(bang::Token(string::fromUtf8(path)));
    return bang::Token(entry);
}

// The text of a refreshed host list: one braced pair of strings per entry.
std::string hostListText(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text;
    // For example {{"a", "/b"}} gives the line { "a" "/b" } followed by a newline.
    for (const auto& [host, path] : entries) text += "{ \"" + host + "\" \"" + path + "\" }\n";
    return text;
}

// Turns the String lists filled by the query into UTF-8 strings, so they can be compared with
// plain vector literals.
std::vector<std::string> words(const container::Vector<String>& list) {
    std::vector<std::string> out;
    for (const String& word : list) out.push_back(word.toUtf8());
    return out;
}

// Members are built in declaration order, so both loopback servers exist before `service` reads
// their hosts, and the folder exists before it is made current.
class PostcardQueryTest : public ::testing::Test {
protected:
    PostcardQueryTest() {
        // A fixed seed makes any drawn starting host the same on every run; the three-host test
        // reseeds for each of its cases.
        math::seedRandom(1);
    }

    // Runs the whole query for `to`.
    bool query(const char* to = "bob@example.net") {
        // Resets the outputs, so each check sees only what this call wrote.
        status = String(u"");
        date = String(u"");
        store.clear();
        serve.clear();
        // A new request object on each call, so the only thing carried from one query to the next
        // is what is in the cache file.
        PostcardQuery request;
        return request.queryInstructions(string::fromUtf8(to), status, date, store, serve);
    }

    // Writes the whole list as one token. An ASSERT in a void helper stops only this helper, not
    // the calling test.
    void writeCache(const bang::Array& list) {
        bang::Serializer serializer(string::fromUtf8(folder.file(cacheName)));
        ASSERT_TRUE(serializer.serialize(bang::Token(list)));
    }
    // Every entry uses path "/q"; the loopback handlers do not look at the path.
    void writeCache(const std::vector<LoopbackServer*>& hosts) {
        bang::Array list;
        for (LoopbackServer* host : hosts) list.append(hostEntryToken(host->host(), "/q"));
        writeCache(list);
    }
    // The raw bytes, so a test can check that the cache was left unchanged to the byte.
    std::string cacheBytes() { return testing_support::readFile(folder.file(cacheName)); }

    // The web host: the refreshed list at its path, 200 to reports.
    std::string refreshedList;
    std::string refreshStatus = "200 OK";
    // The handler reads refreshedList and refreshStatus when each request arrives, so a test can
    // change them after the server has started.
    LoopbackServer webHost{[this](const std::string& request) {
        if (requestLine(request) == refreshLine) return httpReply(refreshStatus, refreshedList);
        return httpReply("200 OK", "thanks");
    }};
    std::string queryAnswer = instructionReply();
    // Answers every request with whatever queryAnswer holds at that moment.
    LoopbackServer defaultHost{[this](const std::string&) { return queryAnswer; }};

    testing_support::TempDir folder;
    // With the folder current, relative names such as the one given to readCachedHosts resolve
    // inside it.
    postcard_test::ScopedCurrentFolder inFolder{folder.path()};
    postcard_test::ScopedExchangeLimits limits{2000, 4000, 1u << 20};
    // Points the query and web service at the two loopback servers for as long as the fixture
    // lives.
    postcard_test::ScopedServiceHosts service{defaultHost.host(), webHost.host()};

    String status;
    String date;
    container::Vector<String> store;
    container::Vector<String> serve;
};

TEST_F(PostcardQueryTest, WithoutACacheOnlyTheDefaultHostIsAskedForTheEncodedDomain) {
    // If either server failed to start, the test stops here instead of reporting request counts
    // that mean nothing.
    ASSERT_TRUE(defaultHost.ok() && webHost.ok());
    struct Case {
        const char* to;
        const char* query;
    };
    // The domain is everything after the first at sign, percent-encoded one byte per character.
    // For example "a@b" gives "a%40b", and the two UTF-8 bytes of the accented letter come out as
    // the single %E9.
    const Case cases[] = {
        {"bob@example.net", "?domain=example.net"},
        {"bob@mail-1.example.net", "?domain=mail-1.example.net"},
        {"bob@a@b", "?domain=a%40b"},   // everything after the first at sign
        {"bob@x&domain=y#z?q%25", "?domain=x%26domain%3Dy%23z%3Fq%2525"},
        {"bob@x\r\nHost: other", "?domain=x%0D%0AHost%3A%20other"},
        {"bob@\xc3\xa9t\xc3\xa9.fr", "?domain=%E9t%E9.fr"},
    };
    // Counts the queries so far; each successful case adds exactly one request to the default
    // host.
    std::size_t asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        ASSERT_TRUE(query(c.to));
        // The increment comes first, so the count includes this case's request.
        const std::vector<std::string> requests = defaultHost.requests(++asked);
        ASSERT_EQ(requests.size(), asked);
        EXPECT_EQ(requestLine(requests.back()), std::string("GET ") + queryPath + c.query);
        // The CR LF case is encoded into %0D%0A, so the request stays one line; framing is checked
        // for every case.
        EXPECT_TRUE(postcard_test::isWellFramed(requests.back())) << requests.back();
    }
    // After the loop the outputs hold the default reply, split into words.
    EXPECT_EQ(status.toUtf8(), "ok");
    EXPECT_EQ(date.toUtf8(), storageDate);
    EXPECT_EQ(words(store), (std::vector<std::string>{"s3", "postcard-pictures"}));
    EXPECT_EQ(words(serve), (std::vector<std::string>{"serve.example.org", "/serve.pl"}));

    // No domain: no traffic at all.
    for (const char* to : {"bob.example.net", "bob@", ""}) {
        SCOPED_TRACE(to);
        // An address with no at sign, with nothing after it, or an empty address fails without
        // opening a connection.
        EXPECT_FALSE(query(to));
    }
    // Connections match the successful cases alone, so the three failures sent nothing. With no
    // refresh, no cache file was written.
    EXPECT_EQ(defaultHost.connections(), static_cast<int>(asked));
    EXPECT_EQ(webHost.connections(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.file(cacheName)));
}

TEST_F(PostcardQueryTest, AnswersAreTakenByTheirStatusClassTagAndFourUsableLines) {
    ASSERT_TRUE(defaultHost.ok());
    // No trailing line break, so the fourth line ends at the end of the body.
    const std::string fourLines = "ok\nToday\ns3 bucket\nhost /path";
    struct Case {
        const char* name;
        std::string reply;
        bool taken;
    };
    // Sixty-four store pairs "h0 /p h1 /p … h63 /p", 128 words. The 65-pair case appends one more
    // pair.
    const std::string pairs64 = [] {
        std::string list;
        for (int i = 0; i < 64; ++i) list += (i ? " h" : "h") + std::to_string(i) + " /p";
        return list;
    }();
    // Any 2xx status is taken, 3xx and 5xx are not, and the tag is found even in a header. After
    // the tag, blank lines are skipped and CR, LF and CRLF all end a line. Store and serve need
    // whole pairs, serve exactly one pair, and no byte above 127, control character or quoted
    // blank. Store is capped at 64 pairs.
    const Case cases[] = {
        {"204 with the tag and four lines", httpReply("204 No Content", "BEGIN_RESPONSE:" + fourLines), true},
        {"302", httpReply("302 Found", "BEGIN_RESPONSE:" + fourLines), false},
        {"500", httpReply("500 Oops", "BEGIN_RESPONSE:" + fourLines), false},
        {"the tag in a header", "HTTP/1.0 200 OK\r\nX-Answer: BEGIN_RESPONSE:" + fourLines + "\r\n\r\n", true},
        {"CR and CRLF line ends, lines after the fourth",
         httpReply("200 OK", "BEGIN_RESPONSE:\r\n\r\nok\rToday\r\ns3 bucket\nhost /path\nmore\n"), true},
        {"no tag", httpReply("200 OK", fourLines), false},
        {"nothing after the tag", httpReply("200 OK", "BEGIN_RESPONSE:"), false},
        {"only line breaks after the tag", httpReply("200 OK", "BEGIN_RESPONSE:\r\n\r\n\n"), false},
        {"three lines", httpReply("200 OK", "BEGIN_RESPONSE:ok\nToday\ns3 bucket\n"), false},
        {"odd store list", httpReply("200 OK", "BEGIN_RESPONSE:ok\nToday\ns3\nhost /path"), false},
        {"odd serve list", httpReply("200 OK", "BEGIN_RESPONSE:ok\nToday\ns3 b\nhost /path x"), false},
        {"blank serve list", httpReply("200 OK", "BEGIN_RESPONSE:ok\nToday\ns3 b\n   \nmore"), false},
        {"a byte above 127 in a bucket", httpReply("200 OK", "BEGIN_RESPONSE:ok\nToday\ns3 b\xe9\nhost /p"), false},
        {"a byte above 127 in a host", httpReply("200 OK", "BEGIN_RESPONSE:ok\nToday\ns3 b\nh\x80 /p"), false},
        {"a control character in a path", httpReply("200 OK", "BEGIN_RESPONSE:ok\nToday\ns3 b\nh /p\tq"), false},
        {"a quoted blank", httpReply("200 OK", "BEGIN_RESPONSE:ok\nToday\ns3 \"b c\"\nh /p"), false},
        {"64 pairs", httpReply("200 OK", "BEGIN_RESPONSE:ok\nToday\n" + pairs64 + "\nhost /path"), true},
        {"65 pairs", httpReply("200 OK", "BEGIN_RESPONSE:ok\nToday\n" + pairs64 + " h /p\nh /p"), false},
    };
    // One request object with only the default hosts serves every case; no cache is read.
    PostcardQuery request;
    request.setDefaultHosts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        queryAnswer = c.reply;
        store.clear();
        serve.clear();
        // The final false marks the first pass, which the closing check shows sends no reports.
        EXPECT_EQ(request.attemptQuery(u"example.net", status, date, store, serve, false), c.taken);
        if (!c.taken) {
            // A rejected answer must leave both lists empty, not partly filled.
            EXPECT_EQ(store.size() + serve.size(), 0u);
            continue;
        }
        EXPECT_EQ(status.toUtf8(), "ok");
        EXPECT_EQ(date.toUtf8(), "Today");
        // At least 2, because the 64-pair case fills 128 words.
        EXPECT_GE(store.size(), 2u);
        EXPECT_EQ(words(serve), (std::vector<std::string>{"host", "/path"}));
    }
    EXPECT_EQ(webHost.connections(), 0);   // the first pass reports nothing
}

TEST_F(PostcardQueryTest, ACacheThatGivesNoUsableHostIsIgnoredForTheDefault) {
    ASSERT_TRUE(defaultHost.ok());
    // Answers with status "cached", so a successful query with that status shows the cache was
    // used.
    LoopbackServer cachedHost([](const std::string&) { return instructionReply("cached"); });
    ASSERT_TRUE(cachedHost.ok());

    auto list = [](std::initializer_list<bang::Token> tokens) {
        bang::Array array;
        for (const bang::Token& token : tokens) array.append(token);
        return array;
    };
    // An entry of three strings, which is not the host-and-path shape.
    auto threeStrings = [] {
        bang::Array entry;
        for (const char16_t* text : {u"a", u"b", u"c"}) entry.append(bang::Token(text));
        return bang::Token(entry);
    };
    const bang::Token usable = hostEntryToken(cachedHost.host(), "/cached");
    struct Case {
        const char* name;
        std::function<void()> write;
        bool cacheUsed;
    };
    // Twelve raw bytes written straight into the cache file for the "another version" case; they
    // must be ignored like any other unreadable cache.
    const std::string foreignVersion = std::string("!\x01\x07\x00", 4) + std::string(8, '\0');
    // Whenever the cache gives no usable entry, the query falls back to the default host. A path
    // with a blank counts as unusable, and one good entry anywhere in the list is enough.
    const Case cases[] = {
        {"a usable cache", [&] { writeCache(list({usable})); }, true},
        {"a string first", [&] { writeCache(list({bang::Token(u"x"), usable})); }, false},
        {"a number", [&] { writeCache(list({bang::Token(3.0f)})); }, false},
        {"an empty list", [&] { writeCache(bang::Array()); }, false},
        {"entries of three strings", [&] { writeCache(list({threeStrings()})); }, false},
        {"a path that cannot be sent", [&] { writeCache(list({hostEntryToken(cachedHost.host(), "/a b")})); }, false},
        {"random bytes", [&] { testing_support::writeFile(folder.file(cacheName), postcard_test::patternBytes(300)); }, false},
        {"an empty file", [&] { testing_support::writeFile(folder.file(cacheName), ""); }, false},
        {"another version", [&] { testing_support::writeFile(folder.file(cacheName), foreignVersion); }, false},
        {"a string token", [&] {
             // A single string token at the top level instead of an array.
             bang::Serializer serializer(string::fromUtf8(folder.file(cacheName)));
             ASSERT_TRUE(serializer.serialize(bang::Token(u"hosts")));
         }, false},
        {"one usable entry after one that is not", [&] { writeCache(list({threeStrings(), usable})); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        // Counts are taken before each case, so every case is judged by its own difference.
        const int defaultBefore = defaultHost.connections();
        const int cachedBefore = cachedHost.connections();
        EXPECT_TRUE(query());
        EXPECT_EQ(status.toUtf8(), c.cacheUsed ? "cached" : "ok");
        EXPECT_EQ(defaultHost.connections() - defaultBefore, c.cacheUsed ? 0 : 1);
        EXPECT_EQ(cachedHost.connections() - cachedBefore, c.cacheUsed ? 1 : 0);
    }
    // Every query succeeded on the first pass, so nothing asked for a refresh or sent a report.
    EXPECT_EQ(webHost.connections(), 0);
}

TEST_F(PostcardQueryTest, ANewerTextBesideTheCacheIsReadInstead) {
    LoopbackServer textHost([](const std::string&) { return instructionReply("from text"); });
    ASSERT_TRUE(textHost.ok());
    writeCache(std::vector<LoopbackServer*>{&defaultHost});
    const std::string text = folder.file("instructionsPostcardQuery.!");
    // The text names a different host, whose status "from text" shows which list was read.
    ASSERT_TRUE(testing_support::writeFile(text, hostListText({{textHost.host(), "/q"}})));
    // Five seconds after the cache's write time makes the text count as newer.
    std::filesystem::last_write_time(text, std::filesystem::last_write_time(folder.file(cacheName)) +
                                               std::chrono::seconds(5));
    ASSERT_TRUE(query());
    EXPECT_EQ(status.toUtf8(), "from text");

    // A newer text that does not parse gives the default list.
    ASSERT_TRUE(testing_support::writeFile(text, "{ \"unclosed\""));
    // Writing the text again reset its write time, so it is moved past the cache's time once more.
    // Both the cache and the default list name the default host, so "ok" only shows that the
    // broken text was not used.
    std::filesystem::last_write_time(text, std::filesystem::last_write_time(folder.file(cacheName)) +
                                               std::chrono::seconds(5));
    ASSERT_TRUE(query());
    EXPECT_EQ(status.toUtf8(), "ok");
}

TEST_F(PostcardQueryTest, ThreeHostsAreAskedInTurnFromADrawnStart) {
    std::vector<std::unique_ptr<LoopbackServer>> hosts;
    for (int i = 0; i < 3; ++i) {
        // Every host always answers 503, and the refresh gets 404, so each query fails after one
        // pass over the cache.
        hosts.push_back(std::make_unique<LoopbackServer>(LoopbackServer::Behaviour::Answer, httpReply("503 Busy")));
        ASSERT_TRUE(hosts.back()->ok());
    }
    writeCache(std::vector<LoopbackServer*>{hosts[0].get(), hosts[1].get(), hosts[2].get()});
    refreshStatus = "404 Not Found";

    // The start is drawn from 0 to 3, and 3 starts with the first host as 0 does:
    // the first host comes first twice as often as each of the others.
    for (int start = 0; start <= 3; ++start) {
        SCOPED_TRACE(start);
        // The seed is chosen so the draw gives `start`, as the order check below expects.
        math::seedRandom(postcard_test::seedForRandomInt(3, start));
        EXPECT_FALSE(query());
        // Sorting the (accept position, host) pairs gives the order in which hosts were asked.
        // This is query number start+1, and each host is asked once per query.
        std::vector<std::pair<int, int>> order;   // (accepted when, host)
        for (int i = 0; i < 3; ++i) {
            const std::vector<int> accepted = hosts[i]->acceptOrder();
            ASSERT_EQ(accepted.size(), static_cast<std::size_t>(start + 1));
            order.emplace_back(accepted.back(), i);
        }
        std::sort(order.begin(), order.end());
        // For example, start 1 asks hosts 1, 2, 0, and start 3 asks 0, 1, 2.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(order[i].second, (start + i) % 3);
    }
    // Each failed first pass asked for a fresh list; nothing was reported.
    const std::vector<std::string> webRequests = webHost.requests(4);
    ASSERT_EQ(webRequests.size(), 4u);
    for (const std::string& request : webRequests) EXPECT_EQ(requestLine(request), refreshLine);
    EXPECT_EQ(defaultHost.connections(), 0);
}

TEST_F(PostcardQueryTest, ASecondPassReportsEachFailedHostAndKeepsTheCache) {
    LoopbackServer busy(LoopbackServer::Behaviour::Answer, httpReply("500 Busy"));
    ASSERT_TRUE(busy.ok());
    writeCache(std::vector<LoopbackServer*>{&busy});
    const std::string cachedBefore = cacheBytes();
    // No tag in the answer, so the default host fails too.
    queryAnswer = httpReply("200 OK", "no answer here");
    refreshedList = hostListText({{busy.host(), "/q?x=1"}, {"nowhere.invalid", "/a b"}, {defaultHost.host(), "/d"}}) +
                    "{ 1 2 } { \"only one\" }";

    EXPECT_FALSE(query());
    // One refresh request followed by five reports.
    const std::vector<std::string> webRequests = webHost.requests(6);
    std::vector<std::string> reports = postcard_test::reportLines(webRequests);
    // Only the set of reports is checked, not their order.
    std::sort(reports.begin(), reports.end());
    const std::string report = "GET /cgi-bin/Marova2/postcardQueryFailed.pl?";
    // The two malformed entries, { 1 2 } and the single string, are reported with an empty host
    // and path. The others carry their host and path percent-encoded.
    std::vector<std::string> expected{
        report + "host=&path=",
        report + "host=&path=",
        report + "host=127.0.0.1%3A" + std::to_string(busy.port()) +
            "&path=%2Fq%3Fx%3D1",
        report + "host=nowhere.invalid&path=%2Fa%20b",
        report + "host=127.0.0.1%3A" + std::to_string(defaultHost.port()) + "&path=%2Fd",
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reports, expected);
    ASSERT_FALSE(webRequests.empty());
    EXPECT_EQ(requestLine(webRequests[0]), refreshLine);
    for (const std::string& request : webRequests) EXPECT_TRUE(postcard_test::isWellFramed(request)) << request;
    // The busy host was asked once in each pass.
    EXPECT_EQ(busy.connections(), 2);
    // The second pass failed, so the refreshed list was not saved.
    EXPECT_EQ(cacheBytes(), cachedBefore);
}

TEST_F(PostcardQueryTest, OnlyASecondPassSuccessWritesTheRefreshedListToTheCache) {
    LoopbackServer busy(LoopbackServer::Behaviour::Answer, httpReply("500 Busy"));
    LoopbackServer fresh([](const std::string&) { return instructionReply("fresh"); });
    ASSERT_TRUE(busy.ok() && fresh.ok());

    // A first-pass success leaves the cache as it was, to the byte.
    writeCache(std::vector<LoopbackServer*>{&defaultHost});
    const std::string before = cacheBytes();
    ASSERT_TRUE(query());
    EXPECT_EQ(cacheBytes(), before);
    EXPECT_EQ(webHost.connections(), 0);

    // The first pass fails, the refreshed list answers: saved, and read back as that list.
    writeCache(std::vector<LoopbackServer*>{&busy});
    refreshedList = hostListText({{fresh.host(), "/fresh"}});
    ASSERT_TRUE(query());
    EXPECT_EQ(status.toUtf8(), "fresh");
    // Only the refresh request reached the web host; the second pass succeeded, so nothing was
    // reported.
    EXPECT_TRUE(postcard_test::reportLines(webHost.requests(1)).empty());
    // The name is relative and resolves in the current test folder.
    const bang::Array saved = PostcardQuery::readCachedHosts(u"instructionsPostcardQuery.!");
    ASSERT_EQ(saved.size(), 1u);
    PostcardQuery reread;
    // Reads the saved cache, which now holds only the fresh host.
    reread.initializeHosts();
    String host;
    String path;
    ASSERT_TRUE(reread.hostEntry(0, host, path));
    EXPECT_EQ(host.toUtf8(), fresh.host());
    EXPECT_EQ(path.toUtf8(), "/fresh");

    // The next run asks the saved host first.
    ASSERT_TRUE(query());
    // The fresh host was asked twice, once in the second pass and once now. The busy host stays at
    // 1 because it is no longer in the cache.
    EXPECT_EQ(fresh.connections(), 2);
    EXPECT_EQ(busy.connections(), 1);
}

TEST_F(PostcardQueryTest, ARefreshThatGivesNoListFailsTheQueryWithoutReports) {
    LoopbackServer busy(LoopbackServer::Behaviour::Answer, httpReply("500 Busy"));
    ASSERT_TRUE(busy.ok());
    writeCache(std::vector<LoopbackServer*>{&busy});
    struct Case {
        const char* name;
        const char* status;
        std::string list;
    };
    const Case cases[] = {
        {"an empty body", "200 OK", ""},
        {"only a comment", "200 OK", "% no hosts today\n"},
        {"text that does not parse", "200 OK", "{ \"unclosed\" "},
        {"status 404", "404 Not Found", hostListText({{"a", "/b"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        refreshStatus = c.status;
        refreshedList = c.list;
        EXPECT_FALSE(query());
    }
    // Each case asks the busy host once; a refresh that gives no hosts means no second pass.
    EXPECT_EQ(busy.connections(), 4);   // the first passes only
    EXPECT_TRUE(postcard_test::reportLines(webHost.requests(4)).empty());

    // No web host at all.
    postcard_test::ScopedServiceHosts unreachable(defaultHost.host(), "nowhere.invalid");
    EXPECT_FALSE(query());
}

TEST_F(PostcardQueryTest, AHostListKeepsItsFirstSixtyFourEntries) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 70; ++i) entries.emplace_back("host" + std::to_string(i) + ".invalid", "/q");
    LoopbackServer busy(LoopbackServer::Behaviour::Answer, httpReply("500 Busy"));
    // initializeHosts loads this one-entry cache before the refresh replaces the list.
    writeCache(std::vector<LoopbackServer*>{&busy});
    refreshedList = hostListText(entries);
    PostcardQuery request;
    request.initializeHosts();
    ASSERT_TRUE(request.refreshHosts());
    EXPECT_EQ(request.numHosts(), ServerRequest::maxHosts);
    // Index 63 is the last entry kept, so host64 to host69 are dropped.
    EXPECT_EQ(request.host(63).toUtf8(), "host63.invalid");
}

}  // namespace
