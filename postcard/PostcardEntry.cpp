/*
 * Runs the postcard program. postcardMain checks the argument count and the caller, brings up
 * networking, the timer and the random seed, and hands the words to a sender. sendPostcard then
 * queries the instructions, uploads the two pictures and posts the postcard; a failure at any step
 * ends the whole send.
 */
#include "postcard/PostcardEntry.h"

#include "bang/Token.h"
#include "container/Vector.h"
#include "math/Random.h"
#include "misc/Timer.h"
#include "network/Socket.h"
#include "postcard/PostcardStandIns.h"
#include "windows/MessageBox.h"
#include "windows/Registry.h"

const char16_t* const postcardCheckKey = u"Software\\NUV\\Marova2";
const char16_t* const postcardCheckValue = u"pck";

const char16_t* const postcardUsage =
    u"USAGE: postcard databasePath downloadLink from(e.g. bob@example.com) to sender(e.g. Bob) imagefile1 imagefile2 "
    u"language enableDownload enableAlternateView\n"
    u"     Send a postcard.\n"
    u"   OR: postcard --help\n"
    u"     Display this basic help message.\n";

namespace {

constexpr int postcardArgumentCount = 12;   // the program's own name and eleven arguments

// A word enclosed in double quotes loses them; two quotes alone stay as they are.
String unquotedWord(const char* argument) {
    String word = string::fromUtf8(argument ? argument : "");
    const unsigned count = word.numChars();
    if (count >= 3 && word.charAt(0) == u'"' && word.charAt(count - 1) == u'"')
        return String(word.text() + 1, count - 2);
    return word;
}

void showPostcardUsage() { windows::messageBox(u"Postcard Usage", postcardUsage); }

// True when the registry holds the game's check value as a string equal to `word`.
bool callerIsTheGame(const String& word) {
    bang::Token stored;
    if (!windows::RegistryKey::get(windows::HKEY_CURRENT_USER, postcardCheckKey, postcardCheckValue, stored))
        return false;
    // A missing value, or one of another type, fails the check.
    return stored.type() == bang::TYPE_STRING && stored.string() == word;
}

// Every word except exactly "0" counts as set, so "1", "no" and an empty word all enable the flag.
bool isFlagSet(const String& word) { return word.compare(u"0") != 1; }

}  // namespace

bool sendPostcard(const String& databasePath, const String& downloadLink, const String& from, const String& to,
                  const String& sender, const String& imagefile1, const String& imagefile2, const String& language,
                  bool enableDownload, bool enableAlternateView) {
    String status;
    String date;
    container::Vector<String> storeFileInstructions;
    container::Vector<String> postcardServeInstructions;
    {
        // The braces end each helper's life before the next step begins.
        PostcardQuery query;
        if (!query.queryInstructions(to, status, date, storeFileInstructions, postcardServeInstructions)) return false;
    }
    // A status word of exactly "unknown" ends the send even after a successful query.
    if (status.compare(u"unknown") == 1) return false;

    String url1;
    String url2;
    {
        StoreFile store(storeFileInstructions);
        if (!store.uploadImages(imagefile1, imagefile2, url1, url2, date)) return false;
    }
    PostcardServe serve(postcardServeInstructions);
    return serve.runPostcardServe(from, to, sender, url1, url2, downloadLink, language, enableDownload,
                                  enableAlternateView);
}

int postcardMain(int argc, const char* const* argv, const PostcardSender& send) {
    if (argc == 2) {
        // The usage shows for any single argument; only "--help" makes it a success.
        const bool help = unquotedWord(argv[1]).compare(u"--help") == 1;
        showPostcardUsage();
        return help ? 0 : 1;
    }
    if (argc != postcardArgumentCount) {
        showPostcardUsage();
        return 1;
    }

    container::Vector<String> words;
    for (int i = 0; i < argc; ++i) words.put(unquotedWord(argv[i]));
    // Word 11 is the caller check value; a mismatch ends the program before any network use.
    if (!callerIsTheGame(words.get(11))) return 1;

    if (!network::startup()) return 1;
    // Created here, before its clock seeds the random host choice of the query and serve steps.
    misc::Timer::instance();
    math::seedRandom(misc::milliseconds());

    const bool sent = send(words.get(1), words.get(2), words.get(3), words.get(4), words.get(5), words.get(6),
                           words.get(7), words.get(8), isFlagSet(words.get(9)), isFlagSet(words.get(10)));
    // Networking is cleaned up after the send, whether it succeeded or not.
    network::cleanup();
    return sent ? 0 : 1;
}
