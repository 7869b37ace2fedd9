#pragma once
// The postcard program: the game starts it once per postcard with eleven
// arguments (the data folder, the download link, the sender's and the
// recipient's addresses, the sender's name, the two picture files, the
// language, the two display flags, and the caller check value). It checks that
// the game started it, sends the postcard and reports the outcome only through
// its exit code.

#include <functional>

#include "string/XString.h"

// Sends one postcard: asks the web service how, uploads the two pictures and
// hands the postcard to a serve host. True when a serve host accepted it.
bool sendPostcard(const String& databasePath, const String& downloadLink, const String& from, const String& to,
                  const String& sender, const String& imagefile1, const String& imagefile2, const String& language,
                  bool enableDownload, bool enableAlternateView);

using PostcardSender = std::function<bool(const String& databasePath, const String& downloadLink, const String& from,
                                          const String& to, const String& sender, const String& imagefile1,
                                          const String& imagefile2, const String& language, bool enableDownload,
                                          bool enableAlternateView)>;

// The registry key (of the per-user store) and value the game writes the
// caller check value to.
extern const char16_t* const postcardCheckKey;
extern const char16_t* const postcardCheckValue;

// The program's usage text.
extern const char16_t* const postcardUsage;

// The program: takes the words of the command line, shows the usage for "--help"
// or a wrong argument count, checks the caller, and sends the postcard with
// `send` (sendPostcard in the program). Returns the exit code: 0 for a sent
// postcard or "--help", 1 otherwise.
int postcardMain(int argc, const char* const* argv, const PostcardSender& send = sendPostcard);
