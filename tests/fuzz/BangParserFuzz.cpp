// The script parser over any text, decoded as a script file would be.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "bang/Parser.h"
#include "string/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const String text = fuzzing::textFromBytes(data, size);
    // User-visible texts are registered as when the texts are collected; the
    // table is emptied again so that it does not grow from input to input.
    bang::Parser::setTextMode(1);
    const bang::Array tokens = bang::Parser::translate(text, String(u"fuzz.!"));
    xstring::Localization::destroyTable();
    return 0;
}
