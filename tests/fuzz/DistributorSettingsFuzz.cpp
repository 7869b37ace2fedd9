// The distributor settings from any file: the game's distributor reads it, and
// the download link it took becomes the application's link the way the loader
// makes it.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "distributor/MarovaDistributor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("distributor.xml");
    file.write(data, size);
    distributor::MarovaDistributor settings;
    settings.readFile(file.path());
    String link = settings.downloadURL();
    if (!link.startsWith(u"http://") && !link.startsWith(u"https://")) link = String(u"http://") + link;
    static volatile unsigned used = 0;
    used = used + link.toUtf8().size() + settings.postcardFromAddress().toUtf8().size() +
           settings.enablePostcardDownload() + settings.enablePostcardAlternateView();
    return 0;
}
